#pragma once
// Qt's types, for the platform's own files.

#include <QtGui/QImage>
