#pragma once

#include "screen_page.h"

namespace pictavo {

/// A screen page that only has its buttons and preview: generating gives the bare template.
class BarePage : public ScreenPage {
    Q_OBJECT
public:
    BarePage(const QString& screenId, const QString& generateName, const QString& saveName,
             const QString& previewName, AppContext& context, QWidget* parent = nullptr,
             PreviewBox* sharedPreview = nullptr);
    ScreenInput readInput() const override { return screen().withDefaults({}); }

protected:
    void resetFields() override {}
};

} // namespace pictavo
