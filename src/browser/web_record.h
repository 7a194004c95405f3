// The record of answers in the page (WebAssembly build only). Each judged
// answer is the desktop record's line, handed the moment it is judged to the
// page's store (IndexedDB, in web/adult.js), under the player's name. The
// adult's page (web/adult.js) calls back into the program for what the
// desktop program does with a record: the progress report, drawn by the same
// code as `flashcards --report`, and a record file read into answer lines.
#pragma once

#include <string>

#include "frame/answer_keeper.h"

namespace vmf {

class WebRecorder final : public AnswerKeeper {
public:
    explicit WebRecorder(std::string player);
    void keep(const SessionState& s, const JudgedAnswer& answer) override;

private:
    std::string player_;
};

// Module.flashcardsAdult: the calls the adult's page makes (see web/adult.js).
void attach_adult_calls();

}  // namespace vmf
