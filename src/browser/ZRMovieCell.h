#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>

class QPainter;
class QWidget;

// Where a movie cell draws and the states its look depends on.
struct ZRMovieCellDrawingContext {
    enum class View { Other, OutlineView, GroupTableView };
    View view = View::Other;
    // The application is active and the view's window is its main window.
    bool isActive = true;
    // The view has the keyboard focus.
    bool isFirstResponder = false;
    // Flat interface drawing (ZRDrawFlatUserInterface).
    bool isFlat = true;
    // The user default "Large Font".
    bool largeFont = false;

    // The context of a view now: its kind, the activation and focus of its window,
    // the drawing style and "Large Font".
    static ZRMovieCellDrawingContext forView(const QWidget* view, View kind);
};

// One row of the library outline, or the name column of the group list: an icon,
// the name, a playing mark and a right-aligned status bezel holding a count, a
// status text, a progress pie and a cancel glyph; headings have their own font and
// colours. Whoever shows the row sets the fields before each drawing (the
// application controller does); the cell only decides geometry, fonts and colours.
//
// A plain value: a copy carries every field and shares the texts and the image.
// Frames are in the row's top-down coordinates.
class ZRMovieCell {
public:
    ZRMovieCell() = default;

    // The name drawn, and its colour.
    QString stringValue() const { return m_stringValue; }
    void setStringValue(const QString& text) { m_stringValue = text; }
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor& color) { m_textColor = color; }
    // The row is selected.
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted) { m_highlighted = highlighted; }

    bool playing() const { return m_playing; }
    void setPlaying(bool playing) { m_playing = playing; }
    // A heading (a top-level storage).
    bool groupItem() const { return m_groupItem; }
    void setGroupItem(bool groupItem) { m_groupItem = groupItem; }
    // The icon area starts 12 points further left and is 28 points wide instead of
    // 16 (a heading without a disclosure triangle).
    bool shifted() const { return m_shifted; }
    void setShifted(bool shifted) { m_shifted = shifted; }
    QImage image() const { return m_image; }
    void setImage(const QImage& image) { m_image = image; }

    // The status bezel's text (null: no bezel), a progress percentage (below 1: no
    // pie) and the cancel glyph, pressed or not. With the glyph the stored text ends
    // in two spaces and U+2716, or is the glyph alone for an empty text.
    void setStatus(const QString& status, int percentage, bool canCancel, bool highlightCancelButton);
    void setStatus(const QString& status) { setStatus(status, 0, false, false); }
    QString status() const { return m_status; }
    int percentage() const { return m_percentage; }
    bool canCancel() const { return m_canCancel; }
    bool isCancelButtonHighlighted() const { return m_cancelButtonHighlighted; }

    // The view the cell draws in now.
    const ZRMovieCellDrawingContext& drawingContext() const { return m_context; }
    void setDrawingContext(const ZRMovieCellDrawingContext& context) { m_context = context; }

    // The areas of a cell frame: the icon, the status bezel (empty when the bezel
    // needs more than 40 % of the width and that is under 26 points) and the name
    // (for editing, without the room of the bezel and the playing mark).
    QRectF imageFrameForCellFrame(const QRectF& cellFrame) const;
    QRectF statusFrameForCellFrame(const QRectF& cellFrame) const;
    QRectF textFrameForCellFrame(const QRectF& cellFrame, bool edit) const;

    // The font of the name: 11 or 12 points ("Large Font"), bold for headings and
    // the selected rows of a focused view.
    QFont font() const;
    // The colour of the status bezel (see the source for the cases).
    QColor bezelColor() const;

    void drawWithFrame(QPainter& painter, const QRectF& cellFrame) const;

    // The playing mark for normal and for selected rows.
    static QImage playingImage();
    static QImage playingInvertedImage();

private:
    // K: the selected row of a focused view in the active main window.
    bool isKeyHighlighted() const;
    bool isBold() const;
    void drawText(QPainter& painter, const QRectF& cellFrame) const;
    void drawPlayingMark(QPainter& painter, const QRectF& cellFrame, const QRectF& statusFrame) const;
    void drawStatus(QPainter& painter, const QRectF& statusFrame) const;
    void drawImage(QPainter& painter, const QRectF& cellFrame) const;

    QString m_stringValue;
    QColor m_textColor;
    bool m_highlighted = false;
    bool m_playing = false;
    bool m_groupItem = false;
    bool m_shifted = false;
    QString m_status;
    int m_percentage = 0;
    bool m_canCancel = false;
    bool m_cancelButtonHighlighted = false;
    QImage m_image;
    ZRMovieCellDrawingContext m_context;
};
