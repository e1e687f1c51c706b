/*
 * Places a generate and a save button for a screen without fields, then uses the shared preview if
 * one is passed and makes its own otherwise.
 */
#include "bare_page.h"

namespace pictavo {

BarePage::BarePage(const QString& screenId, const QString& generateName, const QString& saveName,
                   const QString& previewName, AppContext& context, QWidget* parent,
                   PreviewBox* sharedPreview)
    : ScreenPage(screenId, context, parent) {
    placeButtons(generateName, tabRect(240, 2040, 2055, 615), saveName,
                 tabRect(2400, 2040, 2175, 615));
    if (sharedPreview)
        usePreview(sharedPreview);
    else
        makePreview(previewName);
}

} // namespace pictavo
