#include "watermark_toggle.h"

#include "screen_page.h"
#include "window_text.h"

#include <QAction>
#include <QEvent>
#include <QMenu>

namespace pictavo {

namespace {

const QString kWatermarkKey = QStringLiteral("watermark");
constexpr char kMarkText[] = QT_TRANSLATE_NOOP("Window", "示例");

} // namespace

WatermarkToggle::WatermarkToggle(QWidget* window, QMenu* menu, AppContext& context,
                                 const QHash<QString, ScreenPage*>& pages)
    : QObject(window), context_(context), pages_(pages), action_(menu->addAction(QString())) {
    ui::setText(action_, QT_TRANSLATE_NOOP("Window", "图片加水印“示例”"));
    action_->setObjectName(QStringLiteral("shuiyin"));
    action_->setCheckable(true);
    action_->setChecked(context_.settings->value(kWatermarkKey, false).toBool());
    context_.renders.setWatermark(action_->isChecked() ? markText() : QString());
    connect(action_, &QAction::toggled, this, [this](bool on) {
        context_.settings->setValue(kWatermarkKey, on);
        apply();
    });
    window->installEventFilter(this);
}

QString WatermarkToggle::markText() {
    return ui::text(kMarkText);
}

bool WatermarkToggle::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::LanguageChange && action_->isChecked())
        apply();
    return QObject::eventFilter(watched, event);
}

void WatermarkToggle::apply() {
    const QString mark = action_->isChecked() ? markText() : QString();
    if (mark == context_.renders.watermark())
        return;
    context_.renders.setWatermark(mark);
    for (ScreenPage* page : pages_)
        page->redrawShown();
}

} // namespace pictavo
