#pragma once

#include "form1.h"
#include "screen_page.h"
#include "scripted_dialogs.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QNetworkAccessManager>
#include <gtest/gtest.h>
#include <memory>

namespace pictavo::test {

/// A main window with scripted dialogs and browser, its tabs enabled as after a good check.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<Form1>(dialogs, browser, settings, network);
        window->tabs()->setEnabled(true);
    }

    template <typename T> T* find(const QString& name) const { return window->findChild<T*>(name); }
    void click(const QString& buttonName) const {
        auto* button = find<QAbstractButton>(buttonName);
        ASSERT_NE(button, nullptr) << buttonName.toStdString();
        button->click();
    }
    QString status() const;
    /// The live preview off and every page cleared: nothing is drawn until a generate.
    void withoutLivePreview() const {
        find<QAction>("ssyl")->setChecked(false);
        for (ScreenPage* page : window->findChildren<ScreenPage*>())
            page->reset();
    }

    ScriptedDialogs dialogs;
    RecordingBrowser browser;
    MemorySettings settings;
    QNetworkAccessManager network;
    // Declared last so that it is destroyed first, while the objects it was built with still
    // exist.
    std::unique_ptr<Form1> window;
};

inline QString WindowTest::status() const {
    return window->statusPanel(2)->text();
}

} // namespace pictavo::test
