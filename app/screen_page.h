#pragma once

#include "app_context.h"
#include "canvas.h"
#include "preview_box.h"
#include "screen.h"

#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>

class QLineEdit;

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

    /// Watches every field, box and picker of the page from now on, so that edits reach the
    /// live preview. Called once the page's controls are all made.
    void watchEdits();
    /// Whether edits redraw the preview by themselves.
    void setLivePreview(bool on);
    bool livePreview() const { return live_; }
    /// Draws the fields as they stand into the preview now: a failed check leaves the last good
    /// picture, marked out of date, and shows the prompt.
    void refreshPreview();

    /// The text box of a field bound to the page, or null.
    QLineEdit* fieldEdit(const QString& field) const;
    /// Moves an item of the preview's layout by whole twips from where it stood when the move
    /// began, writing its coordinate fields; false when it has none that read as numbers.
    bool beginMove(const QString& item);
    void moveBy(QPoint offsetTwips);
    void endMove();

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
    void usePreview(PreviewBox* preview);
    /// A preview of the page's own at the usual place.
    PreviewBox* makePreview(const QString& objectName);
    virtual void resetFields() = 0;

    AppContext& context_;

private:
    void edited();
    void settle();
    void connectPreview();
    bool ownsPreview() const;

    const ScreenDef* screen_;
    std::unique_ptr<Canvas> canvas_;
    PreviewBox* preview_ = nullptr;
    bool generated_ = false;

    Buttons buttons_{};
    bool live_ = false;
    /// Edits of one event are drawn once, right after it.
    QTimer settleTimer_;
    /// A move asks for a picture even with the live preview off.
    bool renderRequested_ = false;
    /// The last live run failed its check and put its prompt on the status line.
    bool showingPrompt_ = false;

    struct Move {
        QLineEdit* x = nullptr;
        QLineEdit* y = nullptr;
        std::optional<double> startX;
        std::optional<double> startY;
    };
    std::optional<Move> move_;
};

/// The save dialog's entries: JPG first, then PNG and BMP.
QString saveDialogFilters();

} // namespace pictavo
