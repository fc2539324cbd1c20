#pragma once
// The bar items both record pages put up: the back arrow while browsing,
// and while editing "cancel" at the left with the select-all item at the
// right, which reads "deselect" once everything is marked. Each call makes
// a new item, so a page never shares one with another page.
//
//   setJv_topBarRightItem(*this, jvFaceRightTitleItemWhileEditting());
//
// Thread-safety: main thread only.

#include "modulekit/navigation/JVNavigationBarItem.h"

JVNavigationBarItemPtr jvFaceLeftBackItemWhenNormal();
JVNavigationBarItemPtr jvFaceLeftBackItemWhileEditting();
JVNavigationBarItemPtr jvFaceRightTitleItemWhileEditting();
JVNavigationBarItemPtr jvFaceRightTitleItemWhileEdittingClicked();
