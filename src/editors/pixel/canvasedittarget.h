#pragma once

#include "editors/pixel/canvas.h"
#include "editors/pixel/edittarget.h"

// An edit target whose Edit menu operations all go to one canvas of the owner's; nothing
// happens while that canvas is gone.
class CanvasEditTarget : public EditTarget
{
public:
    void cut() override
    {
        if (Canvas* canvas = editCanvas())
            canvas->cut();
    }
    void copy() override
    {
        if (Canvas* canvas = editCanvas())
            canvas->copy();
    }
    void paste() override
    {
        if (Canvas* canvas = editCanvas())
            canvas->paste();
    }
    void selectAll() override
    {
        if (Canvas* canvas = editCanvas())
            canvas->selectAll();
    }
    void selectNone() override
    {
        if (Canvas* canvas = editCanvas())
            canvas->selectNone();
    }

protected:
    // Null when the canvas is gone.
    virtual Canvas* editCanvas() const = 0;
};
