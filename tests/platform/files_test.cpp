// Files as the game uses them: backslash paths, names matched without regard to case where no
// exact entry exists, CR LF lines written and LF or CR LF lines read, failures returned.
#include "fixture.h"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sched.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pltest {
namespace {

    using Files = Layer;

    TEST_F(Files, BackslashesAndLetterCaseFindTheEntry)
    {
        dir.write("Level14/X3Y2.txt", "7\n");
        dir.write("Sprites/Ks1.PNG", "p");
        struct Case {
            const char* path;
            int type;
            std::string resolved;
        } cases[] = {
            { "level14\\x3y2.txt", 1, "Level14/X3Y2.txt" },
            { "LEVEL14/x3Y2.TXT", 1, "Level14/X3Y2.txt" },
            { "Level14\\X3Y2.txt", 1, "Level14/X3Y2.txt" },
            { "level14", 2, "Level14" },
            { "level14\\", 2, "Level14/" },
            { "sprites\\ks1.png", 1, "Sprites/Ks1.PNG" },
            { ".\\sprites/KS1.png", 1, "./Sprites/Ks1.PNG" },
            { "level14\\x9y9.txt", 0, "Level14/x9y9.txt" }, // a new file lands in the folder there is
            { "nowhere\\x1y1.txt", 0, "nowhere/x1y1.txt" },
            { "", 0, "" },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.path);
            EXPECT_EQ(pl::FileType(c.path), c.type);
            EXPECT_EQ(pl::ResolvePath(c.path), c.resolved);
        }
        // An absolute path is matched the same way.
        std::string abs = dir.path().string() + "/LEVEL14/x3y2.TXT";
        EXPECT_EQ(pl::FileType(abs), 1);
    }

    TEST_F(Files, AnExactMatchWinsOverOthersOfOtherCase)
    {
        dir.write("save/qv.txt", "exact");
        dir.write("save/QV.txt", "other");
        EXPECT_EQ(pl::ResolvePath("save\\qv.txt"), "save/qv.txt");
        EXPECT_EQ(pl::ResolvePath("save\\QV.txt"), "save/QV.txt");
        // Without an exact entry the choice is stable (the first name in order).
        EXPECT_EQ(pl::ResolvePath("SAVE\\Qv.TXT"), "save/QV.txt");
    }

    TEST_F(Files, LinesAreWrittenWithCrLfAndReadWithEitherEnd)
    {
        pl::Stream out = pl::WriteFile("Out.txt");
        ASSERT_NE(out, 0);
        EXPECT_TRUE(pl::WriteLine(out, "12"));
        EXPECT_TRUE(pl::WriteLine(out, ""));
        EXPECT_TRUE(pl::WriteLine(out, "-3"));
        EXPECT_TRUE(pl::CloseFile(out));
        EXPECT_EQ(dir.read("Out.txt"), "12\r\n\r\n-3\r\n");

        dir.write("in.txt", std::string("1\r\n2\n\r\nx\0y\r\n3\r", 14));
        pl::Stream in = pl::ReadFile("IN.TXT");
        ASSERT_NE(in, 0);
        std::vector<std::string> lines;
        while (!pl::Eof(in))
            lines.push_back(pl::ReadLine(in));
        EXPECT_EQ(lines, (std::vector<std::string> { "1", "2", "", std::string("x\0y", 3), "3\r" }));
        EXPECT_EQ(pl::ReadLine(in), ""); // past the end
        EXPECT_TRUE(pl::CloseFile(in));
        EXPECT_FALSE(pl::CloseFile(in)); // closed already
        EXPECT_EQ(pl::ReadLine(in), "");
    }

    TEST_F(Files, FailuresComeBackToTheCaller)
    {
        dir.write("folder/a.txt", "a");
        EXPECT_EQ(pl::ReadFile("missing.txt"), 0);
        EXPECT_EQ(pl::ReadFile("folder"), 0);
        EXPECT_EQ(pl::WriteFile("folder"), 0);
        EXPECT_EQ(pl::WriteFile("no\\such\\folder\\x.txt"), 0);
        EXPECT_FALSE(pl::WriteLine(0, "x"));
        EXPECT_FALSE(pl::CloseFile(0));
        EXPECT_TRUE(pl::Eof(0));
        EXPECT_FALSE(pl::CopyFile("missing.txt", "b.txt"));
        EXPECT_FALSE(pl::CopyFile("folder\\a.txt", "no\\such\\b.txt"));
        EXPECT_FALSE(pl::DeleteFile("missing.txt"));
        EXPECT_FALSE(pl::DeleteFile("folder"));
        EXPECT_FALSE(pl::CreateDir("no\\such\\deep"));
        EXPECT_FALSE(pl::WriteFileAtomic("no\\such\\x.txt", "x"));
        EXPECT_FALSE(pl::ChangeDir("missing"));
        if (::geteuid() != 0) { // root may read anything
            dir.write("locked.txt", "x");
            ::chmod((dir.path() / "locked.txt").c_str(), 0);
            EXPECT_EQ(pl::ReadFile("locked.txt"), 0);
        }
        // A device in a data file's place is not written to, nor replaced.
        EXPECT_EQ(pl::WriteFile("/dev/null"), 0);
        EXPECT_FALSE(pl::WriteFileAtomic("/dev/null", "x"));
        // A full disk shows as a failed close, and the file keeps what it held.
        dir.write("full.txt", "old");
        struct rlimit was;
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &was), 0);
        struct rlimit small = was;
        small.rlim_cur = 1000;
        void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        pl::Stream s = pl::WriteFile("full.txt");
        ASSERT_NE(s, 0);
        for (int i = 0; i < 10000; ++i)
            pl::WriteLine(s, "0123456789");
        EXPECT_FALSE(pl::CloseFile(s));
        EXPECT_FALSE(pl::WriteFileAtomic("full.txt", std::string(5000, '1')));
        ::setrlimit(RLIMIT_FSIZE, &was);
        std::signal(SIGXFSZ, previous);
        EXPECT_EQ(dir.read("full.txt"), "old");
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            EXPECT_NE(e.path().filename().string()[0], '.') << "a temporary is left: " << e.path();
    }

    TEST_F(Files, FoldersCopiesAndAtomicWrites)
    {
        EXPECT_TRUE(pl::CreateDir("level_zatichki"));
        EXPECT_TRUE(pl::CreateDir("LEVEL_ZATICHKI")); // there already, up to case
        EXPECT_EQ(pl::FileType("level_zatichki"), 2);
        EXPECT_TRUE(pl::CreateDir("a\\b\\c", true));
        EXPECT_EQ(pl::FileType("A/B/C"), 2);

        dir.write("level_zatichki/x1y1.txt", "1\r\n");
        EXPECT_TRUE(pl::CopyFile("LEVEL_ZATICHKI\\X1Y1.TXT", "a\\x1y1.txt"));
        EXPECT_EQ(dir.read("a/x1y1.txt"), "1\r\n");
        dir.write("a/x1y1.txt", "old");
        EXPECT_TRUE(pl::CopyFile("level_zatichki\\x1y1.txt", "A\\X1Y1.txt")); // replaces, in place
        EXPECT_EQ(dir.read("a/x1y1.txt"), "1\r\n");
        EXPECT_FALSE(dir.exists("a/X1Y1.txt"));

        EXPECT_TRUE(pl::WriteFileAtomic("A\\room.txt", "5\r\n6\r\n"));
        EXPECT_EQ(dir.read("a/room.txt"), "5\r\n6\r\n");
        EXPECT_TRUE(pl::WriteFileAtomic("a\\room.txt", "7\r\n"));
        EXPECT_EQ(dir.read("a/room.txt"), "7\r\n");
        // No temporary file is left behind.
        int entries = 0;
        for (auto& e : std::filesystem::directory_iterator(dir.path() / "a")) {
            (void)e;
            ++entries;
        }
        EXPECT_EQ(entries, 3); // b, x1y1.txt, room.txt
        struct stat st;
        ASSERT_EQ(::stat((dir.path() / "a/room.txt").c_str(), &st), 0);
        EXPECT_NE(st.st_mode & 0044, 0u); // readable like any other data file

        ASSERT_TRUE(pl::WriteFileAtomic("a\\room2.txt", "x"));
        EXPECT_TRUE(pl::DeleteFile("A\\ROOM2.TXT"));
        EXPECT_EQ(pl::FileType("a\\room2.txt"), 0);
    }

    // The ways a file is written, each replacing "lvl/a.txt" (or the picture "lvl/screen").
    struct Writer {
        const char* name;
        bool (*write)();
    };
    const Writer kWriters[] = {
        { "whole text", [] { return pl::WriteFileAtomic("lvl\\a.txt", "new\r\n"); } },
        { "stream",
            [] {
                pl::Stream s = pl::WriteFile("LVL\\a.txt");
                return s != 0 && pl::WriteLine(s, "new") && pl::CloseFile(s);
            } },
        { "copy", [] { return pl::CopyFile("from.txt", "lvl\\A.txt"); } },
        { "picture",
            [] {
                pl::Pixmap p = pl::CreatePixmap(4, 3);
                return pl::SavePixmapPNG(p, "lvl\\screen");
            } },
    };

    // Sets a file's times back, as if it were last written a minute ago.
    void age(const std::filesystem::path& path)
    {
        struct timespec times[2];
        ::clock_gettime(CLOCK_REALTIME, &times[0]);
        times[0].tv_sec -= 60;
        times[1] = times[0];
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
    }

    // A killed write leaves the old file whole; its temporary goes at the next write into the
    // folder, with any other temporary that nobody writes any more, and nothing else: not one
    // that another program holds locked (whatever its process id says), nor one just made.
    TEST_F(Files, AKilledWriteLeavesTheOldFileAndItsTemporaryGoesAtTheNextWrite)
    {
        // A process id that no program has now.
        const pid_t gone = ::fork();
        if (gone == 0)
            ::_exit(0);
        ASSERT_GT(gone, 0);
        ::waitpid(gone, nullptr, 0);
        const std::string dead = std::to_string(gone);
        dir.write("from.txt", "new\r\n");
        for (const Writer& w : kWriters) {
            SCOPED_TRACE(w.name);
            dir.write("lvl/a.txt", "old");
            dir.write("lvl/screen", "old");
            pl::test::AbandonWrites(true);
            EXPECT_FALSE(w.write());
            pl::test::AbandonWrites(false);
            EXPECT_EQ(dir.read("lvl/a.txt"), "old");
            EXPECT_EQ(dir.read("lvl/screen"), "old");
            ASSERT_EQ(dir.temporaries().size(), 1u);

            const std::vector<std::string> kept = { ".keep", ".a.txt.~" + dead + ".abc", ".a.txt.new",
                ".b.txt.~1.abcdef" }; // not temporaries of ours, or (the last) just made
            for (const std::string& n : kept)
                dir.write("lvl/" + n, "x");
            // Left by programs that were killed: a file and a half-made folder.
            dir.write("lvl/.b.txt.~" + dead + ".qwerty", "x");
            dir.write("lvl/.c.~" + dead + ".qwerty/x0y0.txt", "x");
            age(dir.path() / ("lvl/.b.txt.~" + dead + ".qwerty"));
            age(dir.path() / ("lvl/.c.~" + dead + ".qwerty"));
            // Written by a program this one cannot see (its process id means nothing here).
            dir.write("lvl/.d.txt.~" + dead + ".abcdef", "x");
            age(dir.path() / ("lvl/.d.txt.~" + dead + ".abcdef"));
            const int held = ::open((dir.path() / ("lvl/.d.txt.~" + dead + ".abcdef")).c_str(), O_RDONLY | O_CLOEXEC);
            ASSERT_EQ(::flock(held, LOCK_EX), 0);
            dir.write("other/.a.txt.~" + dead + ".qwerty", "x"); // another folder
            age(dir.path() / ("other/.a.txt.~" + dead + ".qwerty"));
            EXPECT_TRUE(w.write());
            ::close(held);
            EXPECT_NE(dir.read(std::string("lvl/") + (std::string(w.name) == "picture" ? "screen" : "a.txt")), "old");
            for (const std::string& n : kept)
                EXPECT_TRUE(dir.exists("lvl/" + n)) << n;
            EXPECT_TRUE(dir.exists("lvl/.d.txt.~" + dead + ".abcdef")) << "a locked temporary is in use";
            EXPECT_FALSE(dir.exists("lvl/.b.txt.~" + dead + ".qwerty"));
            EXPECT_FALSE(dir.exists("lvl/.c.~" + dead + ".qwerty"));
            EXPECT_TRUE(dir.exists("other/.a.txt.~" + dead + ".qwerty"));
            for (const std::string& t : dir.temporaries())
                EXPECT_EQ(t.find(".~" + std::to_string(::getpid()) + "."), std::string::npos) << t;
            std::filesystem::remove_all(dir.path() / "lvl");
            std::filesystem::remove_all(dir.path() / "other");
            std::filesystem::create_directory(dir.path() / "lvl");
        }
    }

    // The game and the editor writing into one folder at once never take the other's file in
    // flight for a leftover, even where neither can see the other's process (the second writer
    // runs in a process-id space of its own, as in a sandbox).
    TEST_F(Files, TwoProgramsWritingOneFolderAtOnceLoseNoWrite)
    {
        constexpr int kWrites = 400;
        auto write_many = [](const char* who) {
            int failed = 0;
            for (int i = 0; i < kWrites; ++i)
                if (!pl::WriteFileAtomic("lvl\\" + std::string(who) + std::to_string(i % 4) + ".txt",
                        std::string(2000, who[0]), pl::Sync::None))
                    ++failed;
            return failed;
        };
        std::filesystem::create_directory(dir.path() / "lvl");
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(ready[0]);
            if (::unshare(CLONE_NEWPID) != 0 && ::unshare(CLONE_NEWUSER | CLONE_NEWPID) != 0)
                ::_exit(100);
            const pid_t inner = ::fork(); // the first process of the new space
            if (inner == 0) {
                ::close(ready[1]);
                ::_exit(write_many("b") == 0 ? 0 : 1);
            }
            ::close(ready[1]);
            int status = 0;
            ::waitpid(inner, &status, 0);
            ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 2);
        }
        ASSERT_GT(child, 0);
        ::close(ready[1]);
        char c;
        (void)::read(ready[0], &c, 1); // the writer has started
        ::close(ready[0]);
        const int failed = write_many("a");
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == 100)
            GTEST_SKIP() << "no process-id space of its own to be had here";
        EXPECT_EQ(failed, 0) << "writes of this program lost";
        EXPECT_EQ(WEXITSTATUS(status), 0) << "writes of the other program lost";
        EXPECT_EQ(dir.read("lvl/a3.txt"), std::string(2000, 'a'));
        EXPECT_EQ(dir.read("lvl/b3.txt"), std::string(2000, 'b'));
        EXPECT_TRUE(dir.temporaries().empty());
    }

    // The ways a file is replaced, each tried on a file that may not be written: it keeps its
    // bytes and its permissions, and the failure says why. A file that may be written keeps its
    // permissions when it is replaced.
    TEST_F(Files, AReadOnlyFileIsNotReplacedAndAReplacedFileKeepsItsPermissions)
    {
        dir.write("from.txt", "new\r\n");
        struct Case {
            mode_t mode;
            bool replaced;
        } cases[] = { { 0444, false }, { 0400, false }, { 0, false }, { 0600, true }, { 0640, true }, { 0664, true } };
        for (const Writer& w : kWriters) {
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(w.name) + " on a file of mode " + std::to_string(c.mode));
                const std::string name = std::string(w.name) == "picture" ? "lvl/screen" : "lvl/a.txt";
                dir.write(name, "old");
                ASSERT_EQ(::chmod((dir.path() / name).c_str(), c.mode), 0);
                EXPECT_EQ(w.write(), c.replaced);
                struct stat st;
                ASSERT_EQ(::stat((dir.path() / name).c_str(), &st), 0);
                EXPECT_EQ(st.st_mode & 07777, c.mode);
                if (!c.replaced) {
                    ::chmod((dir.path() / name).c_str(), 0600);
                    EXPECT_EQ(dir.read(name), "old");
                    EXPECT_EQ(pl::FileError(), EACCES);
                    EXPECT_EQ(pl::FileErrorText(pl::FileError()), "the file is read-only");
                } else {
                    EXPECT_NE(dir.read(name), "old");
                }
                EXPECT_TRUE(dir.temporaries().empty());
            }
        }
    }

    // What a write that must last waits for: its file and the folder its name is in; a folder
    // synced at once waits for all of its files. A write that need not last waits for nothing.
    TEST_F(Files, WritesThatMustLastReachTheDiskWithTheirFolder)
    {
        ASSERT_TRUE(pl::CreateDir("Save"));
        pl::test::RecordSyncs(true);
        ASSERT_TRUE(pl::WriteFileAtomic("save\\qv.txt", "1\r\n"));
        EXPECT_EQ(pl::test::Syncs(), (std::vector<std::string> { "file Save/qv.txt", "folder Save" }));
        ASSERT_TRUE(pl::WriteFileAtomic("qv.txt", "1\r\n"));
        EXPECT_EQ(pl::test::Syncs(), (std::vector<std::string> { "file qv.txt", "folder ." }));
        ASSERT_TRUE(pl::WriteFileAtomic("save\\x.txt", "1\r\n", pl::Sync::None));
        ASSERT_TRUE(pl::CopyFile("save\\x.txt", "save\\y.txt"));
        EXPECT_EQ(pl::test::Syncs(), std::vector<std::string> {});
        ASSERT_TRUE(pl::SyncFolder("SAVE"));
        EXPECT_EQ(pl::test::Syncs(), (std::vector<std::string> { "files Save", "folder Save" }));
        pl::test::RecordSyncs(false);
    }

    // A folder made beside another is filled and then given a name where none stands, by a plain
    // rename; it never takes the place of anything.
    TEST_F(Files, AFolderMadeBesideAnotherIsNamedWhereNothingStands)
    {
        dir.write("copy/x0y0.txt", "old");
        const std::string fresh = pl::MakeFolderBeside("COPY");
        ASSERT_FALSE(fresh.empty());
        EXPECT_EQ(dir.temporaries().size(), 1u) << "made under a temporary's name";
        ASSERT_TRUE(pl::WriteFileAtomic(fresh + "/x2y0.txt", "new", pl::Sync::None));
        EXPECT_FALSE(pl::MoveFolder(fresh, "copy", pl::Sync::Disk)) << "a folder stands there";
        EXPECT_EQ(pl::FileError(), EEXIST);
        dir.write("plain", "x");
        EXPECT_FALSE(pl::MoveFolder(fresh, "plain", pl::Sync::Disk));
        EXPECT_EQ(dir.read("plain"), "x");
        pl::test::RecordSyncs(true);
        ASSERT_TRUE(pl::MoveFolder(fresh, "copy.new", pl::Sync::Disk));
        EXPECT_EQ(pl::test::Syncs(), (std::vector<std::string> { "folder ." }));
        pl::test::RecordSyncs(false);
        EXPECT_EQ(dir.read("copy.new/x2y0.txt"), "new");
        EXPECT_EQ(dir.read("copy/x0y0.txt"), "old");
        EXPECT_TRUE(dir.temporaries().empty());
    }

    // A copy of a folder's files takes each file of the folder itself: a link in the folder is
    // not followed out of it, a folder or a device is not read; each is named as refused. The
    // copies are second names of the files where the file system has them, and hold the same
    // bytes where it has not; a file replaced after the copy leaves the copy as it was.
    TEST_F(Files, ACopyOfAFolderTakesOnlyItsOwnRegularFiles)
    {
        dir.write("outside.txt", "secret");
        dir.write("from/a.txt", "a");
        dir.write("from/B.txt", "b");
        dir.write("from/sub/c.txt", "c");
        ASSERT_EQ(::symlink("../outside.txt", (dir.path() / "from/link.txt").c_str()), 0);
        ASSERT_EQ(::mkfifo((dir.path() / "from/pipe.txt").c_str(), 0600), 0);
        const std::vector<pl::FileCopy> files { { "a.txt", "a.txt" }, { "B.txt", "b.txt" }, { "sub", "sub" },
            { "link.txt", "link.txt" }, { "pipe.txt", "pipe.txt" } };
        for (bool plain : { false, true }) {
            SCOPED_TRACE(plain ? "a plain file system" : "second names");
            pl::test::PlainFileSystem(plain);
            const std::string fresh = pl::MakeFolderBeside("to");
            const pl::CopyResult r = pl::CopyFiles("FROM", fresh, files);
            EXPECT_EQ(r.failed, 0);
            EXPECT_EQ(r.refused, (std::vector<std::string> { "sub", "link.txt", "pipe.txt" }));
            EXPECT_EQ(r.written, (std::vector<uint8_t> { 1, 1, 0, 0, 0 }));
            EXPECT_EQ(dir.read(fresh + "/a.txt"), "a");
            EXPECT_EQ(dir.read(fresh + "/b.txt"), "b");
            EXPECT_FALSE(dir.exists(fresh + "/link.txt"));
            EXPECT_FALSE(dir.exists(fresh + "/sub"));
            struct stat one, two;
            ASSERT_EQ(::stat((dir.path() / "from/a.txt").c_str(), &one), 0);
            ASSERT_EQ(::stat((dir.path() / fresh / "a.txt").c_str(), &two), 0);
            EXPECT_EQ(one.st_ino == two.st_ino, !plain);
            ASSERT_TRUE(pl::WriteFileAtomic("from\\a.txt", "A", pl::Sync::None));
            EXPECT_EQ(dir.read(fresh + "/a.txt"), "a");
            ASSERT_TRUE(pl::RemoveFolder(fresh));
            dir.write("from/a.txt", "a");
        }
        pl::test::PlainFileSystem(false);

        // Into a folder that is read meanwhile each file is replaced whole; one that is the same
        // file already is left alone.
        dir.write("live/a.txt", "old");
        ASSERT_EQ(::symlink("../outside.txt", (dir.path() / "live/b.txt").c_str()), 0);
        pl::CopyResult r = pl::CopyFiles("from", "live", { { "a.txt", "a.txt" }, { "B.txt", "b.txt" } });
        EXPECT_EQ(r.written, (std::vector<uint8_t> { 1, 1 }));
        EXPECT_EQ(dir.read("live/a.txt"), "a");
        EXPECT_EQ(dir.read("live/b.txt"), "b");
        EXPECT_EQ(dir.read("outside.txt"), "secret") << "the link itself is replaced";
        r = pl::CopyFiles("from", "live", { { "a.txt", "a.txt" } });
        EXPECT_EQ(r.written, (std::vector<uint8_t> { 0 }));
        EXPECT_TRUE(dir.temporaries().empty());
    }

    int openDescriptors()
    {
        int n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd"))
            ++n;
        return n;
    }

    // Inside a batch a replaced or deleted file's name changes at once, as without one; the old
    // files it keeps until its end stay few enough never to use up the open files, and all of
    // them are let go once it ends.
    TEST_F(Files, ABatchChangesNamesAtOnceAndLetsTheOldFilesGo)
    {
        // A low limit of open files, as a user may set: the batch must still write every file.
        struct rlimit was;
        ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &was), 0);
        struct rlimit low = was;
        low.rlim_cur = 64;
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
        struct Restore {
            rlimit was;
            ~Restore() { ::setrlimit(RLIMIT_NOFILE, &was); }
        } restore { was };
        const int before = openDescriptors();
        const int files = 600;
        for (int i = 0; i < files; ++i)
            dir.write("lvl/f" + std::to_string(i), "old");
        {
            const pl::WriteBatch batch;
            for (int i = 0; i < files; ++i) {
                const std::string name = "lvl/f" + std::to_string(i);
                if (i % 3 == 0) {
                    ASSERT_TRUE(pl::DeleteFile(name));
                    EXPECT_FALSE(dir.exists(name));
                } else {
                    ASSERT_TRUE(
                        i % 3 == 1 ? pl::WriteFileAtomic(name, "new", pl::Sync::None) : pl::CopyFile("lvl/f1", name));
                    EXPECT_EQ(dir.read(name), "new");
                }
            }
            EXPECT_LE(openDescriptors(), before + 64 / 4);
        }
        // A helper thread closes them: wait for it (a slow machine may take a while).
        for (int wait = 0; wait < 1000 && openDescriptors() > before; ++wait)
            ::usleep(10000);
        EXPECT_EQ(openDescriptors(), before);
        EXPECT_TRUE(dir.temporaries().empty());
    }

    // A stream still open keeps its temporary while another file of the folder is written.
    TEST_F(Files, AnOpenStreamKeepsItsTemporary)
    {
        pl::Stream s = pl::WriteFile("a.txt");
        ASSERT_NE(s, 0);
        EXPECT_TRUE(pl::WriteFileAtomic("b.txt", "b"));
        EXPECT_TRUE(pl::WriteLine(s, "a"));
        EXPECT_TRUE(pl::CloseFile(s));
        EXPECT_EQ(dir.read("a.txt"), "a\r\n");
        EXPECT_TRUE(dir.temporaries().empty());
    }

    TEST_F(Files, CurrentDirIsTheWorkingFolder)
    {
        std::string here = pl::CurrentDir();
        EXPECT_EQ(here, std::filesystem::current_path().string());
        EXPECT_EQ(here.find('\\'), std::string::npos);
        ASSERT_TRUE(pl::CreateDir("Sub"));
        ASSERT_TRUE(pl::ChangeDir("sub"));
        EXPECT_EQ(pl::CurrentDir(), here + "/Sub");
        ASSERT_TRUE(pl::ChangeDir(".."));
    }

} // namespace
} // namespace pltest
