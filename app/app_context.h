#pragma once

#include "language.h"
#include "picking.h"
#include "render_session.h"
#include "services.h"
#include "window_text.h"

#include <QFont>
#include <QString>
#include <functional>

namespace pictavo {

/// Message-box titles.
inline constexpr char kMessageTitle[] = QT_TRANSLATE_NOOP("Window", "Korvane软件");
inline constexpr char kVersionCheckTitle[] = QT_TRANSLATE_NOOP("Window", "Korvane系列软件");

/// What every tab gets from the window: the dialogs, the settings, the status line, the save
/// dialog's memory, which all save buttons share, and the pickers' memories.
struct AppContext {
    Dialogs* dialogs = nullptr;
    /// What is remembered between runs.
    Settings* settings = nullptr;
    /// The installed translations; none: the window stays in Chinese, its source language.
    Translations* translations = nullptr;
    std::function<void(const QString&)> setStatus;
    /// What the status line shows.
    std::function<QString()> statusText;
    /// The full name chosen in the last save dialog, whichever button opened it.
    QString lastSaveName;
    /// The open dialogs' memories and the last pictures picked, for the whole run.
    PickMemory picks;
    /// The canvases every tab draws on, kept from run to run.
    RenderSession renders;

    QString messageTitle() const { return ui::text(kMessageTitle); }
};

/// The form font: "微软雅黑" at `points` (10.5 for most controls, 9 for some).
QFont formFont(double points = 10.5);
/// The buttons' font: the system's default for push buttons.
QFont buttonFont();

} // namespace pictavo
