/*
 * Passes the parent to QObject, which then owns the placement.
 */
#include "model/animationproperties.h"

AnimationProperties::AnimationProperties(QObject* parent)
    : QObject(parent)
{}
