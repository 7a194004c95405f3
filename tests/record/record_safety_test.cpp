// The record and its report where a careless or hostile user has a hand in
// it: nothing lost, nothing written where it must not be, nothing that waits
// for ever, and every refusal one line that names the right reason.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "support/program_folder.h"

namespace vmf {
namespace {

namespace fs = std::filesystem;
using test::slurp;

// These tests give the program a bad path, a bad value, a full disk or a rival run, and check both
// what it says and what is left on disk. Most go through expect_refused, which takes a snapshot of
// the folder, runs the program under a time limit and compares the folder again. The files, links
// and pipes of a case must therefore exist before that call, or they would count as changes. Tests
// whose run should succeed call run or shell directly and read the files it made.
struct RecordSafety : ::testing::Test, test::ProgramFolder {
    RecordSafety() : test::ProgramFolder("flashcards-safety") {}

    // Every file below the folder with its content.
    std::map<std::string, std::string> snapshot() const {
        // The names are relative to the folder, and folders count as entries too, so a new empty
        // one is noticed. A link to a file shows the content of its target. Pipes and sockets are
        // only marked, because opening a pipe that has no writer would hang the test itself.
        std::map<std::string, std::string> s;
        for (const auto& e : fs::recursive_directory_iterator(dir))
            s[fs::relative(e.path(), dir).string()] =
                e.is_regular_file() ? slurp(e.path()) : "(not a file)";
        return s;
    }

    // Refused at once: status 2, one line that says `message`, nothing changed.
    void expect_refused(const std::string& args, const std::string& message,
                        const std::string& env = "") {
        SCOPED_TRACE(args);
        // This must come before the run, and it holds contents as well as names, so a file
        // rewritten under its old name is caught.
        const auto before = snapshot();
        // A run that waits on a pipe is ended, and then fails here.
        const test::Invocation r = shell(env + " timeout -s KILL 20 \"$B\" " + args);
        // A run ended by the time limit does not give 2, so waiting for ever shows up here.
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
        // Searching backwards from position 0 can only match at the start, so this asks whether
        // the output begins with the program's name.
        EXPECT_EQ(r.err.rfind("flashcards: ", 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one line: " << r.err;
        EXPECT_EQ(snapshot(), before) << "something was created or changed";
    }
};

std::string answer_line(const std::string& player, const std::string& key_name = "D",
                        const std::string& by = "mouse") {
    // The arguments are pasted in as they are, so the caller must escape them for JSON: a
    // backslash and a t in the argument become a tab once the line is read. The fixed part is F
    // sharp in D answered as F, hence wrong, and the newline at the end lets lines be joined into
    // a record.
    return R"({"time":"2026-12-20T10:00:00+01:00","player":")" + player +
           R"(","clef":"treble","position":13,"step":12,"key_kind":"sharp","sharps":2,"flats":0,"key_name":")" +
           key_name +
           R"(","letter":"F","accidental":"#","answer_letter":"F","answer_accidental":"","right":false,"answer_ms":2500,"by":")" +
           by +
           R"(","selection_index":2,"key_family":"sharp","clef_mode":"treble","accidental_choices":8,"note_range":[1,19]})"
           "\n";
}

TEST_F(RecordSafety, AReportNamedAsItsRecordIsRefusedAndTheAnswersStay) {
    file("mia.csv", answer_line("mia"));
    file("mia.png", answer_line("mia"));
    file("mia.jsonl", answer_line("mia"));
    // The target is given relative to the link's own folder, so it leads to the mia.jsonl beside
    // it.
    fs::create_symlink("mia.jsonl", path("alias.csv"));
    // A hard link has no target to follow: both names are equally the file. Comparing resolved
    // paths would not find this, only comparing the files themselves.
    fs::create_hard_link(path("mia.jsonl"), path("hard.png"));
    // The second text is the report's name as it was typed, which the message has to repeat. In
    // the last case neither file exists yet, so there the names alone must show that they are the
    // same.
    const char* cases[][2] = {
        {"--report mia.csv --record mia.csv", "mia.csv"},
        {"--report mia.png --record ./mia.png", "mia.png"},
        {"--report alias.csv --record mia.jsonl", "alias.csv"},
        {"--report hard.png --record mia.jsonl", "hard.png"},
        {"--report new.csv --record ./new.csv", "new.csv"},
    };
    for (const auto& c : cases)
        expect_refused(c[0], std::string("the report and the record are the same file: ") + c[1]);
}

TEST_F(RecordSafety, ARecordThatIsNoFileIsRefusedAtOnce) {
    file("s.script", "wait 1\n");
    // Nothing holds the other end of this pipe, so a program that simply opened it to read would
    // wait for ever.
    ASSERT_EQ(::mkfifo(path("r.fifo").c_str(), 0600), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // The braces fill the address with zeros, which also ends the path copied into it below.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socket_path = path("r.sock").string();
    // Strictly less leaves room for the closing zero. A test folder with a very long path fails
    // here and does not overrun the array.
    ASSERT_LT(socket_path.size(), sizeof address.sun_path);
    std::copy(socket_path.begin(), socket_path.end(), address.sun_path);
    // Binding is what creates the socket's entry in the folder.
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    struct Case {
        std::string args, message;
    };
    // Each kind is tried for writing and for reading where both apply, since the two messages
    // differ. /dev/zero never ends, so a report that began to read it would not finish.
    const Case cases[] = {
        {"--headless --script s.script --record r.fifo",
         "cannot write the record to r.fifo: it is a pipe, not a file"},
        {"--report r.png --record r.fifo",
         "cannot read the answers in r.fifo: it is a pipe, not a file"},
        {"--report r.csv --record r.fifo",
         "cannot read the answers in r.fifo: it is a pipe, not a file"},
        {"--headless --script s.script --record r.sock",
         "cannot write the record to r.sock: it is a socket, not a file"},
        {"--report r.csv --record r.sock", "r.sock: it is a socket, not a file"},
        {"--headless --script s.script --record /dev/null",
         "cannot write the record to /dev/null: it is a device, not a file"},
        {"--report r.csv --record /dev/zero", "/dev/zero: it is a device, not a file"},
    };
    for (const Case& c : cases) expect_refused(c.args, c.message);
    ::close(sock);
}

TEST_F(RecordSafety, ThePlayersOwnRecordIsReadThroughNoSymbolicLink) {
    fs::create_directories(path("other"));
    file("other/theirs.jsonl", answer_line("someone"));
    // This is where the records lie when XDG_STATE_HOME is empty, as it is in the first case
    // below.
    fs::create_directories(path("home/.local/state/flashcards"));
    // Here the link is the record file itself.
    fs::create_symlink(path("other/theirs.jsonl"), path("home/.local/state/flashcards/ann.jsonl"));
    fs::create_symlink(path("other"), path("state"));
    expect_refused("--report t.csv --player ann",
                   "it is a symbolic link, which the player's own record does not follow",
                   "HOME=\"$PWD/home\" XDG_STATE_HOME=");
    fs::create_directories(path("xdg"));
    // Here the link is the folder above, while theirs.jsonl inside it is an ordinary file.
    // Checking only the last part of the path would let this through, so the message has to name
    // the folder.
    fs::create_symlink(path("other"), path("xdg/flashcards"));
    expect_refused("--report t.csv --player theirs",
                   "xdg/flashcards: it is a symbolic link, which the player's own record does not "
                   "follow",
                   "HOME=\"$PWD/home\" XDG_STATE_HOME=\"$PWD/xdg\"");
}

TEST_F(RecordSafety, ARelativeHomeSaysWhereNothingIsAndMakesNoFolder) {
    file("r.jsonl", answer_line("ann"));
    // XDG_STATE_HOME is set here, but to a relative path, and the message counts that as not being
    // set at all.
    expect_refused("--report t.csv",
                   "HOME is not an absolute path ('rel') and no XDG_STATE_HOME says where the "
                   "answers are kept",
                   "HOME=rel XDG_STATE_HOME=state");
    // A named record needs neither.
    const test::Invocation r = run("--report t.csv --record r.jsonl", "HOME=rel");
    EXPECT_EQ(r.status, 0) << r.err;
    // The run that succeeds must not make the folder either. For the refused one the snapshot has
    // already shown it.
    EXPECT_FALSE(fs::exists(path("rel")));
}

TEST_F(RecordSafety, TwoReportsToOneFileAtOnceLeaveOneWholeReportOfOneOfThem) {
    std::string ann, bob;
    // This many rows make each report take a while, which gives the two runs time to overlap.
    for (int i = 0; i < 20000; ++i) {
        ann += answer_line("ann");
        bob += answer_line("bob");
    }
    file("ann.jsonl", ann);
    file("bob.jsonl", bob);
    for (const char* out : {"T.csv", "T.png"}) {
        SCOPED_TRACE(out);
        // The fixed date makes these reports comparable with the pictures made later on.
        const std::string report = std::string("--report ") + out + " --date 2026-12-20 --record ";
        // Both runs go into the background and write their status and errors to files of their
        // own. The group's own status is that of wait, so it says nothing about either program.
        const test::Invocation both =
            shell("{ (\"$B\" " + report + "ann.jsonl 2>ann.err; echo $? >ann.status) & (\"$B\" " +
                  report + "bob.jsonl 2>bob.err; echo $? >bob.status) & wait; }");
        EXPECT_EQ(both.status, 0);
        EXPECT_EQ(slurp(path("ann.status")), "0\n") << slurp(path("ann.err"));
        EXPECT_EQ(slurp(path("bob.status")), "0\n") << slurp(path("bob.err"));
        EXPECT_EQ(slurp(path("ann.err")) + slurp(path("bob.err")), "");
        const std::string made = slurp(path(out));
        if (std::string(out) == "T.csv") {
            const std::string header = made.substr(0, made.find('\n') + 1);
            // One is taken off for the header line.
            const size_t rows = size_t(std::count(made.begin(), made.end(), '\n')) - 1;
            EXPECT_EQ(rows, 20000u);
            const bool of_ann = made.find(",ann,") != std::string::npos;
            const bool of_bob = made.find(",bob,") != std::string::npos;
            // The two values are truths, so unequal means that exactly one player appears.
            // Together with the 20,000 rows this rules out a mixture and a table cut short.
            EXPECT_NE(of_ann, of_bob) << "the rows of one report only";
        } else {
            // The picture of one or the other, whole.
            EXPECT_EQ(run("--report ann.png --date 2026-12-20 --record ann.jsonl").status, 0);
            // The pictures to compare with are made one after the other, with no rival. This
            // relies on the same record and date giving the same bytes.
            EXPECT_EQ(run("--report bob.png --date 2026-12-20 --record bob.jsonl").status, 0);
            EXPECT_TRUE(made == slurp(path("ann.png")) || made == slurp(path("bob.png")));
        }
        // A file that either run wrote beside its target must be gone once both have ended.
        for (const auto& e : fs::directory_iterator(dir))
            EXPECT_EQ(e.path().filename().string().find(".partial"), std::string::npos) << e.path();
    }
}

TEST_F(RecordSafety, AnUnreadableRecordIsOneLineAndStatus2ForEveryReport) {
    // Root may read a file whatever its permissions say, so as root the program has to be run as
    // another user, which needs setpriv.
    if (::geteuid() == 0 && ::system("setpriv --version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "running as root without setpriv: no other user to be";
    file("rec.jsonl", answer_line("ann"));
    fs::permissions(path("rec.jsonl"), fs::perms::owner_read | fs::perms::owner_write);
    // The other user may create files here, so the refusal can only be about the record and not
    // about the folder.
    fs::permissions(dir, fs::perms(0777));
    // Without root the program runs as the file's owner, who has to lose the right to read as
    // well.
    if (::geteuid() != 0) fs::permissions(path("rec.jsonl"), fs::perms::none);
    // This goes in front of the whole command, in the place where other tests set variables.
    const std::string as_other =
        ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    for (const char* out : {"t.csv", "t.png"}) {
        expect_refused(std::string("--report ") + out + " --record rec.jsonl",
                       "cannot read the answers in rec.jsonl: Permission denied", as_other);
    }
}

TEST_F(RecordSafety, CellsThatASpreadsheetWouldRunAsFormulasAreWrittenAsText) {
    struct Case {
        std::string player, key_name, by, cells;  // the cells as the table has them
    };
    const Case cases[] = {
        {"-A1-A2", "D", "mouse", ",'-A1-A2,"},
        {"ann", "=HYPERLINK(\\\"http://x\\\")", "mouse", ",\"'=HYPERLINK(\"\"http://x\"\")\","},
        {"+1", "@SUM(A1)", "mouse", ",'+1,"},
        {"ann", "@SUM(A1)", "mouse", ",'@SUM(A1),"},
        {"ann", "D", "\\tcmd", ",'\tcmd,"},
        {"ann", "D", "\\rcmd", ",\"'\rcmd\","},
        {"a=b", "D-", "mouse", ",a=b,"},  // only a first character counts
    };
    std::string record;
    // All the cases share one record, so a single table is searched for every cell.
    for (const Case& c : cases) record += answer_line(c.player, c.key_name, c.by);
    file("r.jsonl", record);
    const test::Invocation r = run("--report t.csv --record r.jsonl");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string table = slurp(path("t.csv"));
    for (const Case& c : cases) EXPECT_NE(table.find(c.cells), std::string::npos) << c.cells;
    // The last case looks only for its player's cell, so its key, with the minus at the end, is
    // checked here.
    EXPECT_NE(table.find(",D-,"), std::string::npos);
}

TEST_F(RecordSafety, EveryValueInAMessageIsShownOnOneLineWithoutItsControlCharacters) {
    file("s.script", "wait 1\n");
    // The shell's $V: a newline and an escape sequence that would clear the terminal.
    const std::string v = "V=\"$(printf 'a\\nb\\033[2J')\"; ";
    // The text passes through three readers: C++ halves the backslashes, printf turns what is left
    // into a newline and an escape character, and the shell keeps the newline because it is not at
    // the end.
    struct Case {
        std::string args, message;
    };
    // The doubled backslashes stand for visible text: the message must show a backslash and an n
    // where the value had a newline. The last name is one character over the limit, and only the
    // beginning of its message is compared.
    const Case cases[] = {
        {"--player \"$V\"", "--player takes letters, digits, - and _ only, not 'a\\nb\\x1b[2J'"},
        {"--report \"$V.txt\"",
         "--report writes a .png picture or a .csv table, not 'a\\nb\\x1b[2J.txt'"},
        {"--report \"$V/t.csv\" --record s.script",
         "cannot write a\\nb\\x1b[2J/t.csv: No such file"},
        {"--report \"$V.csv\" --record \"$V.csv\"",
         "the report and the record are the same file: a\\nb\\x1b[2J.csv"},
        {"--days \"$V\" --report t.png",
         "--days needs a whole number from 1 to 365, not 'a\\nb\\x1b[2J'"},
        {"--date \"$V\" --report t.png", "--date needs a date YYYY-MM-DD, not 'a\\nb\\x1b[2J'"},
        {"--seed \"$V\"", "--seed needs a whole number of 0 or more, not 'a\\nb\\x1b[2J'"},
        {"--clock \"$V\"", "--clock needs a time of day HH:MM:SS, not 'a\\nb\\x1b[2J'"},
        {"--headless --script s.script --record \"$V/r.jsonl\"",
         "cannot write the record to a\\nb\\x1b[2J/r.jsonl: no such folder"},
        {"--headless --script \"$V\"", "cannot read the script a\\nb\\x1b[2J: No such file"},
        {"--player " + std::string(65, 'n'),
         "--player takes a name of at most 64 characters, not 65: 'nnnnn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const test::Invocation r = shell(v + "\"$B\" " + c.args);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        // The escape character itself must not get through, even where the readable form is also
        // shown.
        EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
    }
}

// A disk of a few KiB of its own, in a mount namespace; false where the
// machine gives none (not root, no unshare).
bool small_disk_available() {
    // The mount is really tried, since having the command does not mean being allowed to use it.
    // It lives in a namespace of its own and goes when that shell ends.
    return ::system("unshare -m sh -c 'mount -t tmpfs -o size=8k none /mnt' >/dev/null 2>&1") == 0;
}

TEST_F(RecordSafety, AFullDiskIsCalledFull) {
    if (!small_disk_available()) GTEST_SKIP() << "no mount namespace for a small disk";
    fs::create_directories(path("disk"));
    // The 200 lines come to far more than the disk holds, even if it were empty.
    std::string record;
    for (int i = 0; i < 200; ++i) record += answer_line("ann");
    file("r.jsonl", record);
    file("cards.script", "wait 0.5\nkey Down\nkey Enter\nwait 0.5\nclick right 339 7\nwait 1.5\n");
    // The filler takes all 12,288 bytes of the 12 KiB, so not even one line fits. The single quote
    // opened here is left open, and each command below closes it at its end. B is exported because
    // the inner shell is a new process.
    const std::string on_disk =
        "export B; unshare -m sh -c 'mount -t tmpfs -o size=12k none disk && "
        "head -c 12288 /dev/zero > disk/filler 2>/dev/null; ";
    // The listing includes names that begin with a dot, so a hidden leftover would be seen too.
    const test::Invocation table =
        shell(on_disk + "\"$B\" --report disk/t.csv --record r.jsonl; echo $?; ls -A disk'");
    EXPECT_EQ(table.err, "flashcards: cannot write disk/t.csv: no space is left on the disk\n");
    EXPECT_EQ(table.out, "2\nfiller\n") << "the failed table is not left behind";
    // Opening the record works here and only writing to it fails, so the run is not refused at the
    // start as it is for a folder.
    const test::Invocation kept =
        shell(on_disk +
              "\"$B\" --headless --script cards.script --seed 26 --record disk/r.jsonl; "
              "echo $?'");
    // The whole output is compared, so the warning may come only once.
    EXPECT_EQ(kept.err,
              "flashcards: answers are no longer kept in disk/r.jsonl: no space is left "
              "on the disk\n");
    EXPECT_EQ(kept.out, "0\n") << "the child played on";
}

}  // namespace
}  // namespace vmf
