#pragma once

#include "screen.h"

#include <QImage>
#include <functional>
#include <optional>

namespace pictavo {

/// A first look at a screen whose checks want pictures the user has not picked yet: the fields
/// as they stand, with stand-in pictures of our own (and stand-in texts where a check still
/// wants one) for what is missing. Never a picture the user may save or copy.
class DraftPreview {
public:
    /// Gives the checks' verdict on a composition: empty when it passes.
    using Check = std::function<QString(const Composition&)>;

    /// `input` with stand-ins for the empty fields that keep it from passing `check`, one field
    /// at a time in the screen's order, keeping each that moves the checks on; nothing when no
    /// picture was missing or it still does not pass.
    static std::optional<Composition> fill(const ScreenDef& screen, const Composition& input,
                                           const Check& check);
    /// `picture` dimmed, with the word "示例" across it.
    static QImage marked(const QImage& picture);

    /// The stand-in pictures, drawn from our own artwork.
    static const QImage& sampleAvatar();
    static const QImage& samplePhoto();
};

} // namespace pictavo
