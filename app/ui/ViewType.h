/*
 * The two layouts, which ViewTypeProperty stores by name, not number.
 */
#pragma once

enum class ViewType { Grid = 0, List = 1 };
