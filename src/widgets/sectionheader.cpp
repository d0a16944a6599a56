/*
 * Keeps the label's side margins and replaces those above and below.
 */
#include "widgets/sectionheader.h"

SectionHeader::SectionHeader(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
    const QMargins margins = contentsMargins();
    setContentsMargins(margins.left(), 10, margins.right(), 0);
}
