#pragma once

#include <QList>
#include <QObject>
#include <QSize>
#include <QUuid>

// One frame of an animation: a grid of cells, rows from the top, each row from the left.
// Its parent is its animation, whose size every frame's grid keeps.
class AnimationFrame : public QObject
{
    Q_OBJECT

public:
    // A tile (block animation) or sprite (sprite animation) in one orientation.
    struct Cell
    {
        qint32 index = 0;
        qint32 offset = 0; // palette offset
        bool flip = false;
        bool mirror = false;
        bool rotate = false;

        bool operator==(const Cell& other) const
        {
            return index == other.index && offset == other.offset && flip == other.flip &&
                   mirror == other.mirror && rotate == other.rotate;
        }
        bool operator!=(const Cell& other) const { return !(*this == other); }
    };
    using Grid = QList<QList<Cell>>;

    explicit AnimationFrame(QObject* parent = nullptr);

    QUuid id() const { return m_id; }
    void setId(const QUuid& id) { m_id = id; }

    // (columns of the first row, rows); (0, 0) without rows.
    QSize size() const;
    // Keeps the cells inside the new size, adds zero cells; emits nothing.
    void resize(const QSize& size);

    Grid cells() const { return m_cells; }
    // The grid is brought to the frame's animation size (or, without an animation, every row
    // to the first row's length) so that the cells always form a rectangle.
    void setCells(const Grid& cells);

    // A cell outside the grid reads as the zero cell.
    Cell cell(int row, int column) const;

    // Outside the grid these do nothing; inside they emit frameChanged even for an equal value.
    void setIndex(int row, int column, int index);
    void setOffset(int row, int column, int offset);
    void setFlipped(int row, int column, bool flipped);
    void setMirrored(int row, int column, bool mirrored);
    void setRotated(int row, int column, bool rotated);

signals:
    void frameChanged(QUuid id);

private:
    template <typename Change> void editCell(int row, int column, Change change);
    static void fitGrid(Grid& grid, int width, int height);

    QUuid m_id = QUuid::createUuid();
    Grid m_cells{QList<Cell>{Cell{}}};
};
