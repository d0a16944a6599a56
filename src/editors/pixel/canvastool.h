#pragma once

#include <QRect>

class Canvas;
class CanvasPainter;
class Layer2Image;
class QMouseEvent;

// A tool of the pixel canvas. The canvas owns its tools and hands them the mouse; a tool
// keeps no state of its own beyond its canvas: points, buttons and snapshots live there.
class CanvasTool
{
public:
    explicit CanvasTool(Canvas* canvas)
        : m_canvas(canvas)
    {}
    virtual ~CanvasTool();

    virtual void activate() {}
    virtual void mousePress(QMouseEvent*) {}
    // True when the canvas should repaint at once.
    virtual bool mouseMove(QMouseEvent*) { return true; }
    virtual void mouseRelease(QMouseEvent*) {}
    // Draws into the short-lived image of a paint pass, never into the edited image.
    virtual void preview(Layer2Image&) {}
    virtual void paint(CanvasPainter&) {}

protected:
    Canvas* m_canvas = nullptr;
};

// Freehand: plots exactly the pixels the mouse enters, in ink (left) or paper (right).
class DrawCanvasTool : public CanvasTool
{
public:
    using CanvasTool::CanvasTool;
    void activate() override;
    void mousePress(QMouseEvent* event) override;
    bool mouseMove(QMouseEvent* event) override;
    void mouseRelease(QMouseEvent* event) override;

private:
    void drawStep();
};

class SelectCanvasTool : public CanvasTool
{
public:
    using CanvasTool::CanvasTool;
    void activate() override;
    void mousePress(QMouseEvent* event) override;
    bool mouseMove(QMouseEvent* event) override;
    void mouseRelease(QMouseEvent* event) override;
};

// A shape between the press pixel and the current pixel, previewed while dragging and
// committed on release.
class ShapeCanvasTool : public CanvasTool
{
public:
    using CanvasTool::CanvasTool;
    void activate() override;
    void mouseRelease(QMouseEvent* event) override;
    void preview(Layer2Image& image) override;

protected:
    virtual void drawShape(Layer2Image& image) = 0;
    virtual const char* text() const = 0;
    // The rectangle spanned by the press and current pixels, both included.
    QRect spannedRect() const;
};

class LineCanvasTool : public ShapeCanvasTool
{
public:
    using ShapeCanvasTool::ShapeCanvasTool;

protected:
    void drawShape(Layer2Image& image) override;
    const char* text() const override { return "Line"; }
};

class RectangleCanvasTool : public ShapeCanvasTool
{
public:
    RectangleCanvasTool(Canvas* canvas, bool filled)
        : ShapeCanvasTool(canvas)
        , m_filled(filled)
    {}

protected:
    void drawShape(Layer2Image& image) override;
    const char* text() const override { return m_filled ? "Filled Rectangle" : "Rectangle"; }

private:
    bool m_filled = false;
};

class CircleCanvasTool : public ShapeCanvasTool
{
public:
    using ShapeCanvasTool::ShapeCanvasTool;

protected:
    void drawShape(Layer2Image& image) override;
    const char* text() const override { return "Circle"; }
};

class FillCanvasTool : public CanvasTool
{
public:
    using CanvasTool::CanvasTool;
    void activate() override;
    void mouseRelease(QMouseEvent* event) override;
};

class PickCanvasTool : public CanvasTool
{
public:
    using CanvasTool::CanvasTool;
    void activate() override;
    void mouseRelease(QMouseEvent* event) override;
};

class PasteCanvasTool : public CanvasTool
{
public:
    using CanvasTool::CanvasTool;
    void mouseRelease(QMouseEvent* event) override;
    void paint(CanvasPainter& painter) override;
};
