#pragma once

#include <QByteArray>

// A container with one small entry stored under exactly this name, unchecked, as a damaged or crafted project might
// hold one (for instance a name that reaches outside the folder it is unpacked into).
QByteArray ContainerWithEntryNamed(const QByteArray& name);
