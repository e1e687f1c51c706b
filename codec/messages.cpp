/*
 * Keeps one process-wide message receiver behind a mutex and passes messages to it on the calling
 * thread.
 */
#include "messages.h"

#include <mutex>

namespace pictavo::codec {

namespace {
std::mutex& callbackMutex() {
    static std::mutex m;
    return m;
}
MessageCallback& installedCallback() {
    static MessageCallback callback;
    return callback;
}
} // namespace

void setMessageCallback(MessageCallback callback) {
    std::lock_guard lock(callbackMutex());
    installedCallback() = std::move(callback);
}

void showMessage(const std::u16string& message) {
    MessageCallback callback;
    {
        // Copied under the lock but called outside it, so a receiver may call setMessageCallback
        // without deadlock.
        std::lock_guard lock(callbackMutex());
        callback = installedCallback();
    }
    if (callback)
        callback(message);
}

} // namespace pictavo::codec
