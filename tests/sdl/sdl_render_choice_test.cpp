// sdl_render_choice_test.cpp — choosing the window's renderer without loading a GL driver into
// the game: which renderer names count as drawn by the CPU, the kept answer's key (any change to
// the files or variables it was found with forgets it), the child that answers (one that fails,
// crashes or hangs gives no answer, in time), and whole window starts that keep and mend the
// answer.
#ifndef _WIN32 // the answer is kept and asked for on POSIX systems only
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/sdl_probe_child.h"
#include "platform/sdl/sdl_render_cache.h"
#include "sdl/child_run.h"
#include "sdl/window_fixture.h"

namespace {

using sdl::RendererVerdict;

// The renderer's name is weighed before the GL name: llvmpipe under direct3d or under no renderer
// at all is not a CPU renderer here. The Radeon row holds "LLVM 15.0.6" and still expects false,
// so a match on "LLVM" alone would be too wide.
TEST(RendererChoice, NamesThatCountAsDrawnByTheCpu) {
    struct Case {
        const char* renderer;
        const char* gl;
        bool cpu;
    };
    const Case cases[] = {
        {"opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"opengl", "softpipe", true},
        {"opengl", "Mesa DRI swrast", true},
        {"opengl", "Software Rasterizer", true},
        {"opengles2", "llvmpipe (LLVM 14.0.6, 128 bits)", true},
        {"opengl", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"opengl", "NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"opengl", "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)", false},
        {"opengl", nullptr, false},
        {"direct3d", "llvmpipe", false}, // not OpenGL's: its GL_RENDERER means nothing
        {nullptr, "llvmpipe", false},
    };
    for (const Case& c : cases) {
        // Both names can be null in the table, and streaming a null char pointer is undefined, so
        // the failure message puts "(none)" in their place.
        EXPECT_EQ(sdl::namesCpuGl(c.renderer, c.gl), c.cpu)
            << (c.renderer ? c.renderer : "(none)") << " / " << (c.gl ? c.gl : "(none)");
    }
}

TEST(RendererChoice, GpuDeviceNodesAreFoundByTheirNames) {
    std::string root = sdltest::freshFolder("gpu-nodes");
    struct Case {
        std::vector<const char*> names;
        bool gpu, nvidia;
    };
    // The two answers are separate: nvidia0 and nvidiactl count for hasNvidiaNodes but not for
    // hasGpuNodes. A lone by-path is no GPU, yet it must not hide a renderD128 beside it.
    const Case cases[] = {
        {{"card0"}, true, false},
        {{"renderD128", "by-path"}, true, false},
        {{"by-path"}, false, false},
        {{}, false, false},
        {{"nvidia0", "nvidiactl"}, false, true},
    };
    // Each case gets a numbered folder of its own, so the nodes of one case cannot answer for the
    // next.
    int n = 0;
    for (const Case& c : cases) {
        std::string folder = root + "/" + std::to_string(n++);
        std::filesystem::create_directories(folder);
        // Plain one-byte files serve as nodes, so the lookups have to go by name and not by the
        // kind of file.
        for (const char* name : c.names)
            std::ofstream(folder + "/" + name).put('x');
        EXPECT_EQ(sdl::hasGpuNodes(folder.c_str()), c.gpu) << folder;
        EXPECT_EQ(sdl::hasNvidiaNodes(folder.c_str()), c.nvidia) << folder;
    }
    EXPECT_FALSE(sdl::hasGpuNodes((root + "/none").c_str()));
    std::filesystem::remove_all(root);
}

// A driver's files and the environment, made up in a folder of the test's own.
struct DriverFixture {
    // Members are initialised in the order they are declared, and the paths below are built from
    // this one, so it has to stay first.
    std::string folder = sdltest::freshFolder("driver-key");
    std::string lib = folder + "/libGLX_mesa.so.0";
    std::string dri = folder + "/dri";
    // The constructor never creates this file, yet its path goes into the key, so that a driver
    // installed there later changes the key.
    std::string missing = folder + "/libGLX_nvidia.so.0";
    std::string cache = folder + "/cache/shiftfight/renderer";
    // The cases below change these by position: 0 is the display, 1 a variable that must not
    // matter, 2 Mesa's. A new entry belongs at the end.
    std::vector<std::string> env = {"DISPLAY=:5", "HOME=/home/p", "LIBGL_ALWAYS_SOFTWARE=1",
                                    "SDL_VIDEODRIVER=x11"};
    std::vector<std::string> extra = {"sdl 2.26.5", "gpu-nodes no"};

    DriverFixture() {
        std::ofstream(lib) << "driver, first build";
        std::filesystem::create_directories(dri);
        std::ofstream(dri + "/swrast_dri.so") << "rasteriser";
    }
    ~DriverFixture() { std::filesystem::remove_all(folder); }
    // Builds the key afresh from the files and variables as they are now, so a call before a
    // change and one after it can be compared. The pointers borrow the strings in env and serve
    // only for this call; the null ends the list, as in environ.
    std::string key() const {
        std::vector<char*> pointers;
        for (const std::string& e : env)
            pointers.push_back(const_cast<char*>(e.c_str()));
        pointers.push_back(nullptr);
        return sdl::driverKey({lib, dri, dri + "/swrast_dri.so", missing}, pointers.data(), extra);
    }
};

// Sets the access and the modification time alike. The assertion returns from this helper only, so
// after a failure the caller carries on with the test already marked as failed.
void setModified(const std::string& path, time_t seconds) {
    timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST(RendererCache, AnyChangeToTheDriverOrItsVariablesForgetsTheAnswer) {
    struct Case {
        const char* change;
        std::function<void(DriverFixture&)> make;
        bool forgotten;
    };
    const Case cases[] = {
        {"nothing", [](DriverFixture&) {}, false},
        {"a variable the driver does not read", [](DriverFixture& f) { f.env[1] = "HOME=/q"; },
         false},
        {"the driver rewritten, longer",
         [](DriverFixture& f) { std::ofstream(f.lib) << "driver, second build, longer"; }, true},
        {"the driver's time set back", [](DriverFixture& f) { setModified(f.lib, 1000000000); },
         true},
        {"the driver replaced by a new file under its name",
         [](DriverFixture& f) {
             // The text is the same 19 bytes, so the size does not give the change away; the new
             // file differs in its inode and its time of writing.
             std::ofstream(f.lib + ".new") << "driver, first build";
             std::filesystem::rename(f.lib + ".new", f.lib);
         },
         true},
        {"the driver removed", [](DriverFixture& f) { std::filesystem::remove(f.lib); }, true},
        {"a driver that was missing installed",
         [](DriverFixture& f) { std::ofstream(f.missing) << "vendor's driver"; }, true},
        {"a DRI driver added to its folder",
         [](DriverFixture& f) { std::ofstream(f.dri + "/iris_dri.so") << "gpu"; }, true},
        {"the display changed", [](DriverFixture& f) { f.env[0] = "DISPLAY=:0"; }, true},
        {"Mesa's variable unset", [](DriverFixture& f) { f.env.erase(f.env.begin() + 2); }, true},
        {"a loader variable set",
         [](DriverFixture& f) { f.env.push_back("__GLX_VENDOR_LIBRARY_NAME=nvidia"); }, true},
        {"SDL updated", [](DriverFixture& f) { f.extra[0] = "sdl 2.28.0"; }, true},
        {"a GPU appeared", [](DriverFixture& f) { f.extra[1] = "gpu-nodes yes"; }, true},
    };
    for (const Case& c : cases) {
        DriverFixture f;
        // A fixed time in the past, set before the key is taken, keeps a rewrite moments later
        // from falling on the same timestamp.
        setModified(f.lib, 1700000000);
        std::string before = f.key();
        // The fixture makes no folder for the cache, so keeping a verdict has to create
        // cache/shiftfight as well.
        ASSERT_TRUE(sdl::keepVerdict(f.cache, before, RendererVerdict::CpuGl, "llvmpipe"));
        // The answer must be readable before the change; otherwise Unknown afterwards would prove
        // nothing about forgetting.
        ASSERT_EQ(sdl::keptVerdict(f.cache, before), RendererVerdict::CpuGl) << c.change;
        c.make(f);
        // The cache file is untouched by the changes; only the key asked with is new. Unknown
        // therefore means that the stored key no longer matches.
        RendererVerdict now = sdl::keptVerdict(f.cache, f.key());
        EXPECT_EQ(now, c.forgotten ? RendererVerdict::Unknown : RendererVerdict::CpuGl) << c.change;
    }
}

TEST(RendererCache, EveryVerdictIsKeptAndADamagedFileKeepsNone) {
    DriverFixture f;
    std::string key = f.key();
    for (RendererVerdict v :
         {RendererVerdict::None, RendererVerdict::CpuGl, RendererVerdict::Accelerated}) {
        // Each verdict replaces the one before it in the same file. The line break in the GL name
        // checks that a driver's text cannot upset a file that is read by lines.
        ASSERT_TRUE(sdl::keepVerdict(f.cache, key, v, "a GL\nwith a line break"));
        EXPECT_EQ(sdl::keptVerdict(f.cache, key), v) << sdl::verdictWord(v);
    }
    std::string whole;
    {
        std::ifstream in(f.cache);
        std::stringstream s;
        s << in.rdbuf();
        whole = s.str();
    }
    // The loop ended on Accelerated, so that is the verdict in this copy. The damaged texts keep
    // all that comes before this point, key included, and spoil only the verdict, or else spoil
    // the beginning.
    size_t verdictAt = whole.find("verdict ");
    ASSERT_NE(verdictAt, std::string::npos);
    const std::string damaged[] = {
        "",
        whole.substr(0, verdictAt),
        whole.substr(0, verdictAt) + "verdict accelerated", // cut before its line ends
        whole.substr(0, verdictAt) + "verdict perhaps\n",
        "another program's file\n" + whole,
        whole.substr(0, 10) + "X" + whole.substr(11),
        std::string(300000, 'v'),
    };
    for (const std::string& text : damaged) {
        std::ofstream(f.cache, std::ios::binary | std::ios::trunc) << text;
        EXPECT_EQ(sdl::keptVerdict(f.cache, key), RendererVerdict::Unknown) << text.substr(0, 40);
    }
    std::filesystem::remove(f.cache);
    EXPECT_EQ(sdl::keptVerdict(f.cache, key), RendererVerdict::Unknown);
    // The file was removed above, since a folder cannot be made over it. Reading then finds no
    // answer, and keeping one has to report failure instead of claiming success.
    std::filesystem::create_directories(f.cache); // a folder under the file's name
    EXPECT_EQ(sdl::keptVerdict(f.cache, key), RendererVerdict::Unknown);
    EXPECT_FALSE(sdl::keepVerdict(f.cache, key, RendererVerdict::CpuGl, ""));
}

// What the probe's child does, one way for each case.
void answerWell(int fd) {
    // Sixteen bytes are sent, 7 for the first line and 9 for the second; the "- 1" leaves out the
    // terminating null, which would otherwise be part of what is heard.
    const char text[] = "cpu-gl\nllvmpipe\n";
    (void)!write(fd, text, sizeof text - 1);
}
void answerThenFail(int fd) {
    answerWell(fd);
    // _exit skips the exit handlers and stdio buffers the child inherited from the test process.
    // The status of 3 alone must make the complete answer worthless.
    _exit(3);
}
void crash(int fd) {
    answerWell(fd);
    // With the default action restored, abort ends the child by the signal itself and not through
    // a handler inherited from the test process.
    std::signal(SIGABRT, SIG_DFL);
    abort();
}
void hang(int) {
    // pause returns after a handled signal, so only the loop makes the child hang for good.
    for (;;)
        pause();
}
void answerThenHang(int fd) {
    answerWell(fd);
    // Closing shows the reader a complete answer and an end of file while the child lives on, so
    // finishProbe must also wait for the child's end, within the same time limit.
    close(fd);
    hang(fd);
}
void sayNothing(int) {}
void sayTooMuch(int fd) {
    // 4096 bytes against the 512 that the test hands to finishProbe: the excess must void the
    // whole answer, not cut it short.
    std::string text(4096, 'x');
    (void)!write(fd, text.data(), text.size());
}

TEST(ProbeChild, OnlyAChildThatAnswersAndEndsWellIsHeardAndNoneOutlivesItsTime) {
    struct Case {
        const char* what;
        void (*ask)(int);
        const char* heard;
    };
    const Case cases[] = {
        {"answers and ends", answerWell, "cpu-gl\nllvmpipe\n"},
        {"answers, then fails", answerThenFail, ""},
        {"answers, then crashes", crash, ""},
        {"hangs without a word", hang, ""},
        {"answers, closes its end and hangs", answerThenHang, ""},
        {"ends without a word", sayNothing, ""},
        {"says more than an answer", sayTooMuch, ""},
    };
    constexpr uint64_t TimeoutMicros = 300000;
    for (const Case& c : cases) {
        sdl::ProbeChild probe = sdl::startProbe(c.ask);
        ASSERT_GT(probe.pid, 0) << c.what;
        // Copied because finishProbe sets probe.pid to -1, and the number is still needed to ask
        // the system about the child.
        pid_t pid = probe.pid;
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(sdl::finishProbe(probe, TimeoutMicros, 512), c.heard) << c.what;
        // Bounded by the timeout (a generous margin: the suite runs side by side with others).
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << c.what;
        EXPECT_EQ(probe.pid, -1) << c.what;
        // waitpid gives 0 for a child still running and its pid for one ended but not collected.
        // Only -1 with ECHILD shows that it was reaped; errno is cleared so that the value is this
        // call's.
        errno = 0;
        EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), -1) << c.what << ": not reaped";
        EXPECT_EQ(errno, ECHILD) << c.what;
    }
    // A probe that never started has no child to wait for and gives the empty answer.
    sdl::ProbeChild none;
    EXPECT_EQ(sdl::finishProbe(none, TimeoutMicros), "");
}

// Reads to the end of the file without asking its size, which suits /proc files, whose size is
// reported as 0. A file that cannot be opened gives an empty string, so the callers' searches find
// nothing.
std::string readWhole(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// On the dummy video driver, which has no accelerated renderer: the first start asks, keeps
// "none" when the window closes, and a kept answer that is wrong is mended by the next start.
TEST(RendererChoice, AStartKeepsItsAnswerAndAWrongOneIsMended) {
    std::string folder = sdltest::freshFolder("render-keep");
    std::string cache = folder + "/shiftfight/renderer";
    // The variables and the window stay in a child process, out of the other tests' way. The
    // returned number becomes its status and names the step that failed, 10 to 13.
    sdltest::ChildEnd end = sdltest::runInChild([&] {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("SDL_RENDER_DRIVER");
        setenv("XDG_CACHE_HOME", folder.c_str(), 1);
        setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
        if (!platform::init())
            return 10;
        platform::shutdown();
        std::string first = readWhole(cache);
        if (first.find("\nverdict none\n") == std::string::npos)
            return 11;
        // Only the verdict is altered, so the key still fits and the next start takes the wrong
        // answer as its own. The stream is a temporary, closed at the end of this statement,
        // before init can read the file.
        std::ofstream(cache, std::ios::trunc)
            << replaced(first, "\nverdict none\n", "\nverdict accelerated\n");
        if (!platform::init())
            return 12;
        platform::shutdown();
        return readWhole(cache) == first ? 0 : 13;
    });
    EXPECT_TRUE(end.ended);
    EXPECT_EQ(end.status, 0);
    std::filesystem::remove_all(folder);
}

// The libraries of a GL driver this process has mapped.
bool glDriverMapped() {
    std::string maps = readWhole("/proc/self/maps");
    for (const char* lib : {"libLLVM", "_dri.so", "libGLX_mesa", "libgallium"}) {
        if (maps.find(lib) != std::string::npos)
            return true;
    }
    return false;
}

// On a real display (Xvfb will do), with the default settings: where GL draws on the CPU, the
// game's process never maps the GL driver, neither asking the first time nor after.
TEST(RendererChoice, WhereGlDrawsOnTheCpuTheDriverIsNeverLoadedIntoTheGame) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs a display (DISPLAY); Xvfb will do";
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer build loads the GL driver itself, to name its frames";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "the sanitizer build loads the GL driver itself, to name its frames";
#endif
#endif
    std::string folder = sdltest::freshFolder("render-x11");
    std::string cache = folder + "/shiftfight/renderer";
    sdltest::ChildEnd end = sdltest::runInChild([&] {
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("SDL_RENDER_DRIVER");
        setenv("XDG_CACHE_HOME", folder.c_str(), 1);
        setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
        bool mapped[2];
        for (bool& m : mapped) {
            if (!platform::init())
                return 10;
            // Looked at while the window is open, since shutdown may unload libraries. The first
            // pass has no kept answer and must ask; the second finds the one kept by the first.
            m = glDriverMapped();
            platform::shutdown();
        }
        std::string kept = readWhole(cache);
        if (kept.find("\nverdict accelerated\n") != std::string::npos)
            return 0; // a GPU draws here: the driver is the game's to load
        if (kept.find("\nverdict cpu-gl\n") == std::string::npos)
            return 11;
        // Mapped on the second start only, {false, true}, gives 13: asking went well but using the
        // kept answer loaded the driver.
        return mapped[0] ? 12 : mapped[1] ? 13 : 0;
    });
    EXPECT_TRUE(end.ended);
    EXPECT_EQ(end.status, 0) << "11: no answer kept; 12/13: the driver mapped on start 1/2";
    std::filesystem::remove_all(folder);
}

} // namespace
#endif
