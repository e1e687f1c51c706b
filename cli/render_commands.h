#pragma once

#include "render_arguments.h"

namespace pictavo::cli {

/// `render SCREEN [--set NAME=VALUE]... [--fields FILE.json] -o OUT` and
/// `render --batch FILE.jsonl`. Exit status 0, 1 when a check fails or a file cannot be written,
/// 2 on a usage error. Needs a QGuiApplication.
int runRenderCommand(int argc, char** argv);

/// What runRenderCommand returns, having written nothing, when a single picture drew a text that
/// the face catalog's faces alone do not draw: the picture must be drawn again in a process that
/// asks fontconfig.
inline constexpr int kDrawAgainWithEveryFace = 75;

/// `compose SCREEN [--set NAME=VALUE]... [--fields FILE.json] -o FILE.pictavo`: writes a
/// composition file. Exit status 0, 1 when a picture can't be read or the file can't be
/// written, 2 on a usage error.
int runComposeCommand(int argc, char** argv);

/// `screens`: each screen with its field names and defaults.
int runScreensCommand(int argc, char** argv);

} // namespace pictavo::cli
