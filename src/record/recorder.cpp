/*
 * Turns judged answers and practice ends into lines stamped with the clock's time and the player's
 * name, and appends them to the record file. Both keep calls do nothing while the writer is not
 * open. The free functions convert between Unix seconds, day numbers since 1970 and ISO 8601 text
 * in the process's time zone.
 */
#include "record/recorder.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "host/shown_text.h"

namespace vmf {

Recorder::Recorder(std::string player, WallClock clock, std::ostream& warnings)
    : player_(std::move(player)), clock_(std::move(clock)), warnings_(warnings) {}

bool Recorder::open(const RecordPlace& place, std::string& error) {
    // Kept only so that append() can name the file in its warning.
    path_ = place.path;
    return writer_.open(place, error);
}

void Recorder::keep(const SessionState& s, const JudgedAnswer& answer) {
    if (!writer_.is_open()) return;
    append(answer_line(kept_answer(s, answer, clock_(), player_)));
}

void Recorder::keep_practice_end(const PracticeSummary& summary) {
    if (!writer_.is_open()) return;
    append(practice_end_line(summary, clock_(), player_));
}

void Recorder::append(const std::string& line) {
    std::string error;
    if (!writer_.append(line, error)) {
        warnings_ << "flashcards: answers are no longer kept in " << shown(path_) << ": " << error
                  << '\n';
        // With the writer closed, later keep calls return early, so the warning is not repeated
        // for every answer.
        writer_.close();
    }
}

std::string iso_local_time(int64_t unix_seconds) {
    const std::time_t t = static_cast<std::time_t>(unix_seconds);
    std::tm local{};
    localtime_r(&t, &local);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    const long offset_minutes = local.tm_gmtoff / 60;
    // The sign is split off first, since / and % would each carry it: -210 minutes gives "-03:30".
    const long magnitude = offset_minutes < 0 ? -offset_minutes : offset_minutes;
    char zone[48];
    std::snprintf(zone, sizeof zone, "%c%02ld:%02ld", offset_minutes < 0 ? '-' : '+',
                  magnitude / 60, magnitude % 60);
    return std::string(text) + zone;
}

std::string iso_now() {
    return iso_local_time(std::chrono::duration_cast<std::chrono::seconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count());
}

std::string iso_local_time_on(int date_days, double seconds_since_midnight) {
    const std::chrono::year_month_day date{std::chrono::sys_days(std::chrono::days(date_days))};
    std::tm local{};
    local.tm_year = int(date.year()) - 1900;
    local.tm_mon = int(unsigned(date.month())) - 1;
    local.tm_mday = int(unsigned(date.day()));
    local.tm_sec = int(std::floor(seconds_since_midnight));  // mktime carries it over
    // -1 lets mktime work out whether summer time holds on that date; 0 would claim standard time.
    local.tm_isdst = -1;
    return iso_local_time(int64_t(std::mktime(&local)));
}

int local_today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::chrono::year_month_day date{std::chrono::year(local.tm_year + 1900),
                                           std::chrono::month(unsigned(local.tm_mon + 1)),
                                           std::chrono::day(unsigned(local.tm_mday))};
    // The local date is counted as if it were UTC, so no zone offset shifts the day: 2 January
    // 1970 gives 1.
    return std::chrono::sys_days(date).time_since_epoch().count();
}

}  // namespace vmf
