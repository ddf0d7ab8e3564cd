// Where the writers' bytes go: the new file beside the target, what it keeps
// of the file it replaces, links, devices, refused names, the reasons kept
// for a failure and the signals that stop an export.
#include "export/output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "export/anim8or_export.h"
#include "export/export_naming.h"
#include "export/output_name.h"
#include "export/stl_export.h"
#include "export/temporary_cleanup.h"
#include "export/text_writer.h"
#include "export/threemf_export.h"
#include "export/videoscape_export.h"
#include "export/wavefront_export.h"
#include "tests/export/export_test_support.h"

namespace fs = std::filesystem;

namespace {

// One signature for all five formats, so the tests below can loop over them. STL and 3MF take one
// more number than the others, and their lambdas fix it at 1.0.
const struct {
    const char* name;
    Writer writer;
    const char* extension;
} kWriters[] = {
    {"Anim8or", ExportAnim8or, ".an8"},
    {"Videoscape", ExportVideoscape, ".obj"},
    {"Wavefront", ExportWavefront, ".obj"},
    {"STL",
     [](const TerrainMesh& m, bool q, std::string& p, WorkProgress* w) {
         return ExportStl(m, q, 1.0, p, w);
     },
     ".stl"},
    {"3MF",
     [](const TerrainMesh& m, bool q, std::string& p, WorkProgress* w) {
         return Export3mf(m, q, 1.0, p, w);
     },
     ".3mf"},
};

// Permission bits with set-user, set-group and sticky, of the file a link ends at. A missing file
// gives 0, which is none of the modes expected below.
mode_t ModeOf(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// The new files beside their targets in folder.
std::vector<std::string> Temporaries(const ScratchFolder& folder) {
    std::vector<std::string> found;
    for (const std::string& name : folder.Entries()) {
        // Looks for the tag anywhere in the name, because the target's own name comes before it
        // and random characters after it.
        if (name.find(".kelvarion-tmp-") != std::string::npos) found.push_back(name);
    }
    return found;
}

class OutputFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure inside Build only leaves Build. The wrapper ends SetUp too, and the test
        // body is then not run on a half-made terrain.
        ASSERT_NO_FATAL_FAILURE(
            terrain.Build(4, 4, std::vector<std::uint32_t>(16, 0x336699), 4, 4, 5.0));
    }
    // The protected picture outlives the call that set it, so it is cleared here, also after a
    // failed test, or later exports could be refused because of it.
    void TearDown() override { ProtectFromExport(""); }
    BuiltTerrain terrain;
    ScratchFolder folder;
};

// The new file has its final mode before its first byte, and its name says
// whose it is.
TEST_F(OutputFileTest, ReplacedFileKeepsItsModeNewFileTakesTheUmask) {
    // A new file gets 0666 without the umask's bits: 022 leaves 0644 and 027 leaves 0640. A
    // replaced file keeps its mode whatever the umask, so 0664 survives 077.
    const struct {
        int existing;  // the target's mode, -1 for no target
        mode_t umask;
        mode_t expected;
    } cases[] = {
        {-1, 022, 0644}, {-1, 027, 0640}, {0600, 022, 0600}, {0664, 077, 0664}, {0750, 0, 0750},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.existing) + " umask " + std::to_string(c.umask));
        const std::string target = folder.File("model.obj");
        // The case before left its file here, which would turn a case for a new file into a
        // replacement.
        fs::remove(target);
        if (c.existing >= 0) {
            WriteWholeFile(target, "old");
            // Set by chmod because the mode given at creation is itself narrowed by the umask of
            // the test run.
            chmod(target.c_str(), static_cast<mode_t>(c.existing));
        }
        const mode_t previous = umask(c.umask);
        TextWriter writer;
        const bool opened = writer.Open(target).Ok();
        // Put back before the assertion, which may leave the test: the umask belongs to the whole
        // process.
        umask(previous);
        ASSERT_TRUE(opened);
        const std::vector<std::string> made = Temporaries(folder);
        ASSERT_EQ(made.size(), 1u);
        // A result of 0 from this search means the name starts with the tag: a dot, the target's
        // name, the marker, and by the next check exactly six more characters.
        EXPECT_EQ(made[0].rfind(".model.obj.kelvarion-tmp-", 0), 0u) << made[0];
        EXPECT_EQ(made[0].size(), std::string(".model.obj.kelvarion-tmp-").size() + 6);
        // Checked before any text is handed over, so a private file's contents do not pass through
        // a file open to more users than the old one was.
        EXPECT_EQ(ModeOf(folder.File(made[0])), c.expected) << "while written";
        writer.Text("new");
        ASSERT_TRUE(writer.Finish());
        EXPECT_EQ(ModeOf(target), c.expected);
        EXPECT_EQ(ReadWholeFile(target), "new");
        EXPECT_TRUE(Temporaries(folder).empty());
    }
}

// Only a privileged writer may give the file back to another user.
TEST_F(OutputFileTest, ReplacedFileKeepsItsOwnerAndGroup) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to make a file of another user's";
    const std::string target = folder.File("theirs.an8");
    WriteWholeFile(target, "old");
    ASSERT_EQ(chown(target.c_str(), 65534, 65534), 0);
    std::string path = target;
    ASSERT_TRUE(ExportAnim8or(terrain.mesh, false, path));
    struct stat status {};
    ASSERT_EQ(stat(target.c_str(), &status), 0);
    // Run as root, a freshly made file would belong to user 0, so 65534 can only come from the old
    // file's owner being carried over.
    EXPECT_EQ(status.st_uid, 65534u);
    EXPECT_EQ(status.st_gid, 65534u);
}

// Every writer, those that write through a library too, writes
// through a link to the file it ends at, beside that file.
TEST_F(OutputFileTest, SymbolicLinksAreWrittenThrough) {
    fs::create_directory(folder.path / "real");
    const struct {
        const char* what;
        // Written without an extension; each writer's own is added to both the link's name and
        // what it points to.
        std::vector<std::pair<std::string, std::string>> links;  // name, what it points to
        std::string final;                                       // the file written
        bool exists;
    } cases[] = {
        {"beside", {{"link", "file"}}, "file", true},
        {"in another folder", {{"link", "real/file"}}, "real/file", true},
        {"absolute", {{"link", (folder.path / "real/file").string()}}, "real/file", true},
        {"a chain", {{"link", "second"}, {"second", "real/file"}}, "real/file", true},
        {"dangling", {{"link", "real/new"}}, "real/new", false},
    };
    for (const auto& w : kWriters) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(w.name) + ", " + c.what);
            const std::string extension = w.extension;
            const std::string final = folder.File(c.final + extension);
            if (c.exists) {
                WriteWholeFile(final, "old");
                // 0600 differs from what a common umask gives a new file, so finding it afterwards
                // shows that the mode came from the file at the end of the link.
                chmod(final.c_str(), 0600);
            }
            // A relative target is resolved from the folder the link stands in, not from the
            // working directory. The links may be made before what they point to, as the chain
            // does.
            for (const auto& [name, to] : c.links) {
                fs::create_symlink(to[0] == '/' ? to + extension : to + extension,
                                   folder.path / (name + extension));
            }
            std::string path = folder.File("link" + extension);
            ASSERT_TRUE(w.writer(terrain.mesh, false, path, nullptr));
            EXPECT_EQ(path, folder.File("link" + extension));
            // Renaming the new file over the given name would have replaced the link by a plain
            // file and left the real one old.
            EXPECT_TRUE(fs::is_symlink(folder.path / ("link" + extension)));
            // "old" has 3 bytes, so a larger file has been rewritten. For the dangling link, the
            // size can be read only if the file was created.
            EXPECT_GT(fs::file_size(final), 3u);
            if (c.exists) {
                EXPECT_EQ(ModeOf(final), 0600u);
            }
            EXPECT_TRUE(Temporaries(folder).empty());
            // Every case uses the name "link" again, and creating a link over an existing one
            // fails. Removing a link leaves the file it points to, so that is removed separately.
            for (const auto& [name, to] : c.links)
                fs::remove(folder.path / (name + extension));
            fs::remove(final);
            // The new file is made beside the real one, so this folder too must hold no leftover.
            EXPECT_TRUE(fs::is_empty(folder.path / "real"));
        }
    }
}

// A device takes the bytes as they come: no name completed, no new file.
TEST_F(OutputFileTest, DevicesAreWrittenInPlace) {
    for (const auto& w : kWriters) {
        SCOPED_TRACE(w.name);
        std::string null = "/dev/null";
        EXPECT_TRUE(w.writer(terrain.mesh, false, null, nullptr));
        EXPECT_EQ(null, "/dev/null");
        std::string full = "/dev/full";
        // Writes to /dev/full fail with ENOSPC. A short model may sit in a buffer until the end,
        // so the failure has to come through from the last flush as well.
        const WriteResult written = w.writer(terrain.mesh, false, full, nullptr);
        EXPECT_FALSE(written);
        EXPECT_EQ(full, "/dev/full");
        EXPECT_EQ(written.Reason(), std::strerror(ENOSPC));
    }
    struct stat status {};
    ASSERT_EQ(stat("/dev/null", &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode)) << "/dev/null was replaced";
    // Read with lstat, so a link put in the device's place would not pass for the device.
    ASSERT_EQ(lstat("/dev/full", &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode)) << "/dev/full was replaced";
}

// Standard output by any of its names is the stream: written in place from
// where it stands (a seek counts from there), its name left as it is.
TEST_F(OutputFileTest, StandardOutputIsWrittenInPlaceFromWhereItStands) {
    // Text still buffered from the test runner would otherwise be flushed into the captured file.
    std::fflush(stdout);
    // A second descriptor for the real standard output, the only way back to it after the
    // redirections below.
    const int saved = dup(STDOUT_FILENO);
    ASSERT_GE(saved, 0);
    for (const std::string name : {"-", "/dev/stdout", "/proc/self/fd/1", "/dev/fd/1"}) {
        SCOPED_TRACE(name);
        const std::string file = folder.File("captured");
        WriteWholeFile(file, "abc");
        const int captured = open(file.c_str(), O_WRONLY);
        ASSERT_GE(captured, 0);
        // The file is opened without truncating and placed after "abc", as when a shell has
        // already written to the same output. The duplicated descriptor shares this position.
        ASSERT_EQ(lseek(captured, 3, SEEK_SET), 3);
        ASSERT_EQ(dup2(captured, STDOUT_FILENO), STDOUT_FILENO);
        close(captured);
        std::string named = name;
        ApplyExportName(named, ".obj");
        OutputFile output;
        WriteResult written = OpenOutput(named, output);
        // The arguments run in the order written, as C++17 sequences chained calls. "hello" lands
        // at 3, seeking to 0 returns to 3 and not to the file's start, and "J" replaces the "h":
        // "abcJello".
        written.Then(WriteOutput(output, "hello", 5))
            .Then(SeekOutput(output, 0))
            .Then(WriteOutput(output, "J", 1));
        const WriteResult finished = FinishOutput(output, written);
        // Asked before standard output is restored, because dup2 would reopen descriptor 1 and
        // hide that finishing had closed it.
        const bool stillOpen = fcntl(STDOUT_FILENO, F_GETFD) >= 0;
        // Restored ahead of the checks, so that their messages reach the real output and not the
        // captured file.
        dup2(saved, STDOUT_FILENO);
        EXPECT_TRUE(finished.Ok()) << finished.Reason();
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(named, name);
        EXPECT_EQ(ReadWholeFile(file), "abcJello");
        EXPECT_EQ(Temporaries(folder), std::vector<std::string>{});
        EXPECT_FALSE(fs::exists(name + ".obj"));
    }
    close(saved);
}

// The first failure's reason is kept, and nothing is left behind.
TEST_F(OutputFileTest, FailureKeepsTheSystemsReason) {
    WriteWholeFile(folder.File("plain"), "a file");
    fs::create_directory(folder.path / "folder.obj");
    WriteWholeFile(folder.File("picture.obj"), "the picture");
    const struct {
        const char* path;
        // A string of its own, since strerror may reuse its buffer on the next call.
        std::string reason;
    } cases[] = {
        {"missing/terrain.obj", std::strerror(ENOENT)},
        {"plain/terrain.obj", std::strerror(ENOTDIR)},
        {"folder.obj", std::strerror(EISDIR)},
        {"picture.obj", "c'est l'image lue, qui ne peut pas être remplacée"},
    };
    ProtectFromExport(folder.File("picture.obj"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string path = folder.File(c.path);
        const WriteResult written = ExportWavefront(terrain.mesh, false, path);
        EXPECT_FALSE(written);
        EXPECT_EQ(written.Reason(), c.reason);
        // The same three entries after each case: no new file is left, and the missing folder has
        // not been created.
        EXPECT_EQ(folder.Entries(),
                  (std::vector<std::string>{"folder.obj", "picture.obj", "plain"}));
    }
    EXPECT_EQ(ReadWholeFile(folder.File("picture.obj")), "the picture");
}

TEST_F(OutputFileTest, NamesThatAreNoFileOrThePictureAreRefused) {
    const std::string picture = folder.File("hill.bmp");
    WriteWholeFile(picture, "BM");
    fs::create_directory(folder.path / "out");
    // A hard link is the same file under an unrelated name, so comparing paths cannot find it; the
    // file's identity has to be compared. The symbolic link must be followed first.
    fs::create_hard_link(picture, folder.path / "hard.an8");
    fs::create_symlink("hill.bmp", folder.path / "soft.an8");
    // A trailing slash names a folder even where none exists. A name that merely begins with the
    // picture's is accepted, and so is a device.
    const struct {
        std::string name;
        std::string refusal;  // empty: accepted
    } cases[] = {
        {"", "Le nom du fichier à écrire est vide"},
        {folder.File("out/"), "« " + folder.File("out/") + " » est un dossier"},
        {folder.File("out"), "« " + folder.File("out") + " » est un dossier"},
        {folder.File("missing/"), "« " + folder.File("missing/") + " » est un dossier"},
        {picture, "« " + picture + " » est l'image lue"},
        {folder.File("out/../hill.bmp"), "est l'image lue"},
        {folder.File("hard.an8"), "est l'image lue"},
        {folder.File("soft.an8"), "est l'image lue"},
        {folder.File("hill.bmp.an8"), ""},
        {folder.File("out/terrain"), ""},
        {"/dev/null", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string refusal = OutputNameRefusal(c.name, picture);
        if (c.refusal.empty()) {
            EXPECT_EQ(refusal, "");
        } else {
            // Searched as a part of the message, so some cases can give just the words that
            // matter.
            EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
        }
    }
    EXPECT_EQ(OutputNameRefusal(picture, ""), "") << "no picture: nothing to protect";
}

// In a child that writes several megabytes, then is stopped by a signal,
// or meets a file-size limit; its old file stays and no new file is left.
TEST_F(OutputFileTest, SignalsRemoveTheNewFile) {
    const struct {
        const char* what;
        int signal;
        // Set in the child before the handlers are installed, so the installer finds the signal
        // already ignored and must leave it that way.
        bool ignoredBefore;  // as nohup leaves SIGHUP: the program keeps it so
        int status;          // the child's exit status, or 128 + its signal
        bool replaced;
    } cases[] = {
        {"SIGINT", SIGINT, false, 128 + SIGINT, false},
        {"SIGTERM", SIGTERM, false, 128 + SIGTERM, false},
        {"SIGHUP", SIGHUP, false, 128 + SIGHUP, false},
        {"SIGHUP ignored", SIGHUP, true, 0, true},
        {"file-size limit", SIGXFSZ, false, 0, false},
    };
    const std::string target = folder.File("terrain.obj");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Written anew for each case, because the ignored signal lets the export finish and
        // replace it.
        WriteWholeFile(target, "old");
        const pid_t child = fork();
        // The child leaves through _exit alone, so it runs none of the destructors or exit
        // handlers it shares with the parent and does not print the parent's buffered text twice.
        if (child == 0) {
            if (c.ignoredBefore) std::signal(c.signal, SIG_IGN);
            RemoveTemporariesOnSignals();
            // 1 MiB, less than the child writes. Going past it raises SIGXFSZ, which kills by
            // default; the child has to survive that and report EFBIG.
            const rlimit size = {1 << 20, 1 << 20};
            if (c.signal == SIGXFSZ && setrlimit(RLIMIT_FSIZE, &size) != 0) _exit(100);
            TextWriter writer;
            if (!writer.Open(target)) _exit(101);
            // Three buffers' worth forces bytes out to the new file before the signal arrives, so
            // there is something to remove.
            writer.Text(std::string(3 * kTextBufferSize, 'y'));
            // With the signal not ignored, the child should end here. If it went on it would exit
            // with 0 and not match the expected status.
            if (c.signal != SIGXFSZ) raise(c.signal);
            const WriteResult finished = writer.Finish();
            if (c.signal == SIGXFSZ) {
                // Codes 100 to 103 tell which step of the child failed, and stay clear of 128 plus
                // a signal.
                _exit(!finished && finished.Reason() == std::strerror(EFBIG) ? 0 : 102);
            }
            _exit(finished ? 0 : 103);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The shell's convention: SIGINT is 2 and gives 130, SIGTERM is 15 and gives 143.
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), c.status);
        EXPECT_EQ(folder.Entries(), std::vector<std::string>{"terrain.obj"});
        EXPECT_EQ(ReadWholeFile(target) == "old", !c.replaced);
    }
}

}  // namespace
