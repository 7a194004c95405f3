#include "frame/program.h"

namespace vmf {

Program::Program(Host& h) : host(h), dev(h, display, trace) {
    trace.set_clock([&h] { return h.seconds(); });
}

}  // namespace vmf
