#pragma once

// The picture commands live in a module that pictavo-cli loads only when it needs them, so the
// codec commands start without Qt and stay small.

extern "C" {
/// Runs `render` or `screens` (argv[0] is the command name). Returns the exit status.
__attribute__((visibility("default"))) int pictavo_render_main(int argc, char** argv);
}

namespace pictavo::cli {
/// The module's file name beside pictavo-cli, and its installed place relative to it.
inline constexpr char kRenderModuleName[] = "libpictavo-render.so";
} // namespace pictavo::cli
