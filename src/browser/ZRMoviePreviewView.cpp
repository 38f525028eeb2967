#include "browser/ZRMoviePreviewView.h"

ZRMoviePreviewView::ZRMoviePreviewView(QWidget* parent) : QWidget(parent)
{
}

QString ZRMoviePreviewView::playPreviewMovieAfterDelay(int delayMilliseconds)
{
    Q_UNUSED(delayMilliseconds); // the player comes with the browser views
    return m_settings.stringForKey(QStringLiteral("Match ID"));
}

void ZRMoviePreviewView::storePreviewMovieURL(const QString& url)
{
    m_settings.setOrRemoveObject(url.isEmpty() ? ZRValue() : ZRValue(url), QStringLiteral("Preview Movie URL"));
}
