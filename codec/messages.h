#pragma once

#include <functional>
#include <string>

namespace pictavo::codec {

/// Receives the messages that the codec classes show to the user about bad data
/// ("密码不正确！", ...). The window shows them in a box, the command line on stderr.
using MessageCallback = std::function<void(const std::u16string& message)>;

/// Installs the receiver for the whole process; an empty callback drops messages.
void setMessageCallback(MessageCallback callback);

/// Passes `message` to the installed receiver, if any.
void showMessage(const std::u16string& message);

} // namespace pictavo::codec
