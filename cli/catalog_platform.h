#pragma once

// A platform for single renders that registers the face catalog's faces with Qt and nothing else:
// no display, no fontconfig, no plug-in folder to search.

namespace pictavo::cli {

/// The name to put in QT_QPA_PLATFORM. The active face catalog must be set first.
inline constexpr char kCatalogPlatformName[] = "pictavo-catalog";

} // namespace pictavo::cli
