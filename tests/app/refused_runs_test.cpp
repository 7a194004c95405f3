// Command lines a careless user types, refused before anything runs: status
// 2, one line on standard error, and the folder exactly as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "support/program_folder.h"

namespace vmf {
namespace {

namespace fs = std::filesystem;

// Gives each test a folder to work in, and compares that folder before and after a refused run.
// The tests put files in place first and then call expect_refused, since whatever exists at that
// moment is what has to survive.
struct RefusedRuns : ::testing::Test, test::ProgramFolder {
    RefusedRuns() : test::ProgramFolder("flashcards-refused") {}

    // Every file and folder with its content and permissions.
    std::map<std::string, std::string> snapshot() const {
        // Being a map, it compares equal whatever order the folder is walked in. Regular files up
        // to 1 MiB are kept with their full content, larger ones by size and time of writing,
        // which spares reading the script of over 64 MiB used below. What is neither a link nor a
        // regular file, a pipe included, is kept by its permissions alone and never opened.
        std::map<std::string, std::string> s;
        for (const auto& e : fs::recursive_directory_iterator(dir)) {
            std::string key = fs::relative(e.path(), dir).string();
            // The permissions are part of the value, so a run that only changed the mode of a file
            // would be noticed too.
            auto perms = std::to_string(int(fs::symlink_status(e.path()).permissions()));
            if (e.is_symlink())
                s[key] = "link " + fs::read_symlink(e.path()).string();
            else if (e.is_regular_file() && e.file_size() > (1u << 20))
                s[key] = perms + " size " + std::to_string(e.file_size()) + " written " +
                         std::to_string(e.last_write_time().time_since_epoch().count());
            else if (e.is_regular_file())
                s[key] = perms + " " + test::slurp(e.path());
            else
                s[key] = perms + " folder";
        }
        return s;
    }

    // Runs the program once and expects the refusal described at the top. The message may be any
    // part of the line. The wrapper is put directly before the program in the shell command, so it
    // can be a command that starts the program, such as setpriv, or a complete statement ending in
    // a semicolon.
    void expect_refused(const std::string& args, const std::string& message,
                        const std::string& wrapper = "") {
        // Adds the arguments to every failure reported below, as all callers share these lines.
        SCOPED_TRACE(args);
        const auto before = snapshot();
        test::Invocation r = shell(wrapper + "\"$B\" " + args);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
        // Found at position 0 means that the line begins with the program's name.
        EXPECT_EQ(r.err.rfind("flashcards: ", 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one line: " << r.err;
        EXPECT_EQ(snapshot(), before) << "something was created or changed";
    }
};

// The same file is reached by an equal name, through a folder and back, with a doubled slash and
// through a symbolic link, so comparing the words as typed would not be enough.
TEST_F(RefusedRuns, TwoNamesForOneFile) {
    file("s.script", "wait 1\nshot a\n");
    fs::create_directory(path("D"));
    fs::create_symlink("s.script", path("alias"));
    file("D/old.jsonl", "{}\n");
    struct Case {
        std::string args, message;
    };
    // X does not exist when the program starts, so two outputs have to be recognized as one file
    // before either is made. D/old.jsonl covers the same pair for a file that is there already.
    const Case cases[] = {
        {"--script s.script --trace s.script", "the script and the trace are the same file"},
        {"--script s.script --audio-out ./D/../s.script",
         "the script and the sound are the same file"},
        {"--script s.script --trace alias", "the script and the trace are the same file"},
        {"--script s.script --trace X --audio-out X", "the trace and the sound are the same file"},
        {"--script s.script --trace D/old.jsonl --audio-out ./D//old.jsonl",
         "the trace and the sound are the same file"},
        {"--script s.script --shots s.script", "the script and the shots folder are the same file"},
        {"--script s.script --shots D --trace D",
         "the trace and the shots folder are the same file"},
    };
    for (const Case& c : cases) expect_refused("--headless " + c.args, c.message);
}

// A trace, sound or script inside the shots folder is refused when its name has the form of a
// picture's.
TEST_F(RefusedRuns, AFileWhereAShotWouldReplaceIt) {
    file("s.script", "wait 1\nshot a\n");
    fs::create_directory(path("D"));
    // This picture name holds a valid script, so that the row which runs it is refused for its
    // place and not for its content.
    file("D/a.png", "wait 1\nshot a\n");
    file("D/run.script", "shot run.script\nshot a\nwait 1\n");
    struct Case {
        std::string args, message;
    };
    // D/other.png is refused although the script takes no shot called other: the form of the name
    // decides, not the shots in the script. The folder new is still to be made, and t.png comes
    // without --shots, where the current folder is the shots folder.
    const Case cases[] = {
        {"--script s.script --shots D --trace D/a.png", "the trace D/a.png is in the shots folder"},
        {"--script s.script --shots D --trace D/other.png", "under a name a shot could take"},
        {"--script s.script --shots new --trace new/x.png", "the trace new/x.png is in the shots"},
        {"--script s.script --shots D --audio-out D/../D/sound.png", "the sound"},
        {"--script s.script --trace t.png", "the trace t.png is in the shots folder"},
        {"--script D/a.png --shots D", "the script D/a.png is in the shots folder"},
        {"--script s.script --shots D --trace D/.a.png.partial-12",
         "under a name a shot could take"},
    };
    for (const Case& c : cases) expect_refused("--headless " + c.args, c.message);
    // Names no shot takes are fine there.
    test::Invocation r =
        run("--headless --script s.script --shots D --trace D/t.jsonl "
            "--audio-out D/sound.wav");
    // The counterpart to the rows above: the same folder is accepted once the names end in .jsonl
    // and .wav.
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(RefusedRuns, ShotsThatCouldNotBeWritten) {
    file("s.script", "wait 1\nshot a\n");
    // With .png added the name has 254 characters, still below the usual Linux limit of 255, and
    // it is refused all the same.
    file("long.script", "wait 1\nshot " + std::string(250, 'n') + "\n");
    file("plain", "a file");
    file("noshot.script", "wait 1\n");
    fs::create_directory(path("locked"));
    // Only the beginning of the name is expected, which leaves open where the message cuts it.
    expect_refused("--headless --script long.script --shots D",
                   "long.script: line 2: the shot name 'nnnnn");
    expect_refused("--headless --script s.script --shots plain",
                   "a file of that name is in the way");
    expect_refused("--headless --script s.script --shots plain/D", "is a file");

    // A folder that does not take files, also under a folder still to be made.
    fs::permissions(dir, fs::perms(0755));
    // The other user below must be able to read the scripts, or the refusal would be about the
    // script and not about the folder.
    fs::permissions(path("s.script"), fs::perms(0644));
    fs::permissions(path("noshot.script"), fs::perms(0644));
    // Mode 0555 lets everyone list and enter the folder but lets nobody create a file in it, its
    // owner included.
    fs::permissions(path("locked"), fs::perms(0555));
    // Root is not bound by permission bits and could write to the locked folder, so the program is
    // then started as user 65534 without extra groups. Any other user is bound already and needs
    // no wrapper.
    const std::string as_user =
        ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    expect_refused("--headless --script s.script --shots locked", "cannot write shots to locked",
                   as_user);
    // Neither new nor deeper exists, so the answer has to come from locked, the nearest folder
    // that does, and without making any of them.
    expect_refused("--headless --script s.script --shots locked/new/deeper",
                   "cannot write shots to locked/new/deeper", as_user);
    // This script takes no shots. Without --shots they would go to the current folder, which is
    // closed to the other user as well and could be refused in place of the trace.
    expect_refused("--headless --script noshot.script --trace locked/t.jsonl",
                   "cannot write the trace to locked/t.jsonl", as_user);
    fs::permissions(path("locked"), fs::perms(0755));
}

TEST_F(RefusedRuns, BadValuesAndScripts) {
    file("s.script", "wait 1\n");
    file("bom.script", "\xEF\xBB\xBFwait 1\nfoo\n");
    // The long line is a comment of 5002 characters, so the limit of 4096 holds for lines that do
    // nothing as well.
    file("long-line.script", "wait 1\n# " + std::string(5000, '#') + "\n");
    file("control.script", "wait 1\nkey \x1b[2J\n");
    ::truncate(file("huge.script", "").c_str(), (off_t{64} << 20) + 1);  // sparse
    ::mkfifo(path("endless").c_str(), 0644);
    struct Case {
        std::string args, message;
    };
    // huge.script has 67108865 bytes, one more than 64 MiB, and so lies just past the limit.
    // /dev/zero would never come to an end, so it has to be refused for what it is and not after
    // reading it.
    const Case cases[] = {
        {"--headless --script s.script --seed -5", "--seed needs a whole number of 0 or more"},
        {"--headless --script /dev/zero", "cannot read the script /dev/zero: it is neither"},
        {"--headless --script .", "cannot read the script .: it is a folder"},
        {"--headless --script huge.script", "huge.script: it is larger than 64 MiB"},
        {"--headless --script bom.script", "bom.script: line 2: unknown command 'foo'"},
        {"--headless --script long-line.script", "long-line.script: line 2: longer than 4096"},
        {"--headless --script control.script", "line 2: unknown key '\\x1b[2J'"},
        {"--headless --script s.script --trace .", "cannot write the trace to .: it is a folder"},
    };
    for (const Case& c : cases) expect_refused(c.args, c.message);

    // A pipe that never ends is cut off at the same size (one that is read
    // on and on is caught by the test's time-out).
    expect_refused("--headless --script endless", "endless: it is larger than 64 MiB",
                   "(yes 'wait 1' > endless 2>/dev/null &); ");
}

#if defined(__SANITIZE_ADDRESS__)
// GCC announces AddressSanitizer with a macro, Clang through __has_feature. The second test is
// nested because a compiler without __has_feature could not parse it in the same condition.
#define FLASHCARDS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FLASHCARDS_ASAN 1
#endif
#endif

TEST_F(RefusedRuns, RunningOutOfMemoryIsOneLineAndStatus1) {
#ifdef FLASHCARDS_ASAN
    GTEST_SKIP() << "AddressSanitizer's shadow memory does not start under a memory limit";
#endif
    // Three million moves, all at once, read under a tight limit.
    std::string script;
    // Each line has 13 bytes, so the script comes to 39000000 bytes. That is below the 64 MiB
    // allowed for a script, and the run gets past the size check to the point where memory runs
    // out.
    for (int i = 0; i < 3000000; ++i) script += "move 300 100\n";
    // No wait stands between the moves, so all of them fall on the same moment of the run.
    file("big.script", script);
    test::Invocation r =
        shell("ulimit -c 0; ulimit -v 150000; \"$B\" --headless --script big.script");
    EXPECT_EQ(r.status, 1) << r.err;
    // The whole output is compared, so a message from the C++ runtime about an uncaught exception
    // would fail the test.
    EXPECT_EQ(r.err, "flashcards: out of memory\n");
    // The same script has to succeed without the limit; otherwise the failure above would prove
    // nothing about memory.
    test::Invocation roomy = shell("\"$B\" --headless --script big.script --trace t.jsonl");
    EXPECT_EQ(roomy.status, 0) << "the limit made it fail, not the script: " << roomy.err;
}

}  // namespace
}  // namespace vmf
