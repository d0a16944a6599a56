#pragma once

#include <QLabel>

// A label that heads a group of rows in a form: more room above, none below.
class SectionHeader : public QLabel
{
    Q_OBJECT

public:
    explicit SectionHeader(const QString& text, QWidget* parent = nullptr);
};
