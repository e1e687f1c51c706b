#pragma once

#include "app_context.h"
#include "canvas.h"
#include "preview_box.h"
#include "screen.h"

#include <QPushButton>
#include <QWidget>
#include <memory>

namespace pictavo {

/// Twips inside a frame or page to pixels (15 twips a pixel).
QRect twipsRect(int x, int y, int width, int height);

/// One screen's controls: its fields (a subclass's), its generate and save buttons, and the
/// preview it shows its pictures in (its own, or one shared with another page).
class ScreenPage : public QWidget {
    Q_OBJECT
public:
    ScreenPage(const QString& screenId, AppContext& context, QWidget* parent = nullptr);
    ~ScreenPage() override;

    const ScreenDef& screen() const { return *screen_; }
    /// The canvas, made from the template on first use.
    Canvas& canvas();

    /// The fields as they stand, for the composer.
    virtual ScreenInput readInput() const = 0;

    /// Validate, draw, and show the picture in the preview.
    void generate();
    /// Save the last generated picture to a file the user picks.
    void save();
    /// Fields, picked pictures and preview back to how the window started.
    void reset();

    /// Whether this screen's picture has been generated (and not reset since).
    bool hasGenerated() const { return generated_; }
    PreviewBox* preview() const { return preview_; }

protected:
    struct Buttons {
        QPushButton* generate;
        QPushButton* save;
    };
    /// Makes the generate and save buttons, at page positions.
    Buttons placeButtons(const QString& generateName, QRect generateRect, const QString& saveName,
                         QRect saveRect);
    void usePreview(PreviewBox* preview) { preview_ = preview; }
    /// A preview of the page's own at the usual place.
    PreviewBox* makePreview(const QString& objectName);
    virtual void resetFields() = 0;

    AppContext& context_;

private:
    const ScreenDef* screen_;
    std::unique_ptr<Canvas> canvas_;
    PreviewBox* preview_ = nullptr;
    bool generated_ = false;
};

/// The save dialog's entries: JPG first, then PNG and BMP.
QString saveDialogFilters();

} // namespace pictavo
