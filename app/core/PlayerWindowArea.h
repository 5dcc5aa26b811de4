#pragma once

#include <QRect>

#include <functional>

// Where the player stands on the screen: the frame of its outer window, or
// of the compact player in compact mode. The controller window names the
// source once; windows that open over the player (the settings window, the
// save-location dialog) ask it each time they open.
namespace PlayerWindowArea {

void setSource(std::function<QRect()> source);

// The player's frame, or an invalid rectangle while no source is set.
QRect current();

} // namespace PlayerWindowArea
