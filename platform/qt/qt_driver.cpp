// The editor window layer's back end and the Qt application's lifetime: while the window is up,
// the canvas is the display, Qt's event loop the system's and its message boxes the program's.
#include "platform/qt/qt_parts.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <thread>
#include <unistd.h>
#include <xcb/xcb.h>

namespace pl::gui::detail {

namespace qt {

    const char* programName() { return ::program_invocation_short_name ? ::program_invocation_short_name : "plandor"; }

    namespace {

        // The layer's back end while the editor's window is up: the canvas is the display, Qt's
        // event loop the system's, and its message boxes the program's. The editor plays no sound,
        // so no sound device is opened.
        class QtDriver final : public core::Driver {
        public:
            bool headless() const override { return false; }
            void openDisplay(int, int, int, int) override { }
            void present(const uint32_t* pixels, int width, int height, int, int) override
            {
                // No frame pacing: the editor draws once per event, not at a frame rate.
                viewPresent(pixels, width, height);
            }
            void pumpEvents() override { QCoreApplication::processEvents(QEventLoop::AllEvents); }
            bool waitForInput() override
            {
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
                return true;
            }
            void delay(int ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(std::max(0, ms))); }
            void showMouse(bool show) override { viewShowMouse(show); }
            void notify(const std::string& text, bool serious) override
            {
                QWidget* parent = viewTopWindow();
                if (serious)
                    QMessageBox::warning(parent, programName(), qs(text));
                else
                    QMessageBox::information(parent, programName(), qs(text));
                viewAfterDialog();
            }
            bool confirm(const std::string& text) override
            {
                QWidget* parent = viewTopWindow();
                // No is the default: Enter alone never says yes to a question that deletes files.
                auto answer = QMessageBox::question(
                    parent, programName(), qs(text), QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
                viewAfterDialog();
                return answer == QMessageBox::Yes;
            }
            void play(int, Sound) override { }
            void stop(int) override { }
            bool playing(int) override { return false; }
        };

        // The application object, when the layer made it; it goes last, after every widget.
        QApplication* ownApp = nullptr;

        // Qt ends the program with exit() when its connection to the X server breaks; the clean-up
        // that exit() runs would close the windows through the dead connection (and crashes doing
        // so). This runs first: when the connection is broken it says why and ends the program at
        // once. On any other end of the program it does nothing.
        void endIfDisplayLost()
        {
            if (!ownApp)
                return;
            auto* x11 = ownApp->nativeInterface<QNativeInterface::QX11Application>();
            xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
            // The xcb library is the one Qt's platform plugin loaded.
            using HasError = int (*)(xcb_connection_t*);
            auto hasError = reinterpret_cast<HasError>(::dlsym(RTLD_DEFAULT, "xcb_connection_has_error"));
            if (!connection || !hasError || !hasError(connection))
                return;
            const char* display = std::getenv("DISPLAY");
            std::fprintf(stderr, "%s: the display %s was lost: ending\n", programName(), display ? display : "");
            std::fflush(stderr);
            ::_exit(1);
        }

    } // namespace

} // namespace qt

std::unique_ptr<View> makeQtView(int argc, char** argv)
{
    // One application until the layer ends; Qt keeps a reference to the argument count.
    static int args = 0;
    static char* argvStore[2] = { const_cast<char*>("plandor"), nullptr };
    if (!QApplication::instance()) {
        args = argc > 0 && argv ? argc : 1;
        qt::ownApp = new QApplication(args, argc > 0 && argv ? argv : argvStore);
        static bool watching = false;
        if (!watching)
            watching = std::atexit(qt::endIfDisplayLost) == 0;
    }
    // A sound back end made before the window may have taken Ctrl+C for itself; the editor ends
    // on it like any program.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    auto view = qt::makeView();
    if (!dynamic_cast<qt::QtDriver*>(&core::backend()))
        core::swapBackend(std::make_unique<qt::QtDriver>());
    return view;
}

void endQt()
{
    // Nothing of Qt may outlive the application object, and it must go before Qt's own globals
    // do when the program returns: the widgets are gone already, the back end goes now.
    if (dynamic_cast<qt::QtDriver*>(&core::backend()))
        core::swapBackend(core::makeHeadlessBackend());
    delete qt::ownApp;
    qt::ownApp = nullptr;
}

} // namespace pl::gui::detail
