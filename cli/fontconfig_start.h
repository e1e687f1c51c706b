#pragma once

#include <thread>

namespace pictavo::cli {

/// Has fontconfig read its configuration and font caches on a thread of its own while the
/// picture module loads.
///
/// Before a batch draws its first picture, every rendering thread waits for fontconfig to
/// start (about 4 ms); loading the module takes longer than that, so started beside it the
/// reading is over by the time anyone asks. fontconfig is loaded by name, as the module would
/// load it, so that the program stays free of it for the commands that draw nothing. Nothing
/// happens when it can't be loaded: Qt starts it as before.
class FontconfigStart {
public:
    FontconfigStart();
    ~FontconfigStart() { finish(); }
    FontconfigStart(const FontconfigStart&) = delete;
    FontconfigStart& operator=(const FontconfigStart&) = delete;

    /// Waits until fontconfig has started: before anything else may start it too.
    void finish() {
        if (thread_.joinable())
            thread_.join();
    }

private:
    std::thread thread_;
};

} // namespace pictavo::cli
