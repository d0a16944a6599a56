#pragma once

// An editing widget that the Edit menu drives: the shell keeps one as the active target and
// calls these on it. Implementations act on their own canvas or selection.
class EditTarget
{
public:
    virtual ~EditTarget() = default;
    virtual void cut() = 0;
    virtual void copy() = 0;
    virtual void paste() = 0;
    virtual void selectAll() = 0;
    virtual void selectNone() = 0;
};
