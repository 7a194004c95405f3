/*
 * Ties the devices and the trace's clock to one host, which must outlive the Program.
 */
#include "frame/program.h"

namespace vmf {

Program::Program(Host& h) : dev(h, display, trace) {
    trace.set_clock([&h] { return h.seconds(); });
}

}  // namespace vmf
