// Points and rectangles in window pixels. A rectangle includes its left and
// top edges and excludes its right and bottom edges.
#pragma once

struct CPoint {
    int x = 0;
    int y = 0;

    constexpr CPoint() = default;
    constexpr CPoint(int x, int y) : x(x), y(y) {}
    constexpr bool operator==(const CPoint &other) const { return x == other.x && y == other.y; }
};

struct CRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr CRect() = default;
    constexpr CRect(int left, int top, int right, int bottom) : left(left), top(top), right(right), bottom(bottom) {}

    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
    // Zero and negative sizes both count as empty, so an inverted result of intersection is empty
    // too.
    constexpr bool isEmpty() const { return right <= left || bottom <= top; }
    constexpr bool pointInside(const CPoint &where) const
    {
        // Half-open: in (0, 0, 10, 10) the point (10, 5) is outside and (9, 5) is inside.
        return where.x >= left && where.x < right && where.y >= top && where.y < bottom;
    }
    // Halves round toward zero: (0, 0, 5, 3) gives (2, 1).
    constexpr CPoint center() const { return CPoint(left + width() / 2, top + height() / 2); }
    // Disjoint rectangles give an inverted one. For example, (0, 0, 10, 10) with (20, 0, 30, 10)
    // gives (20, 0, 10, 10), which isEmpty reports as empty.
    constexpr CRect intersection(const CRect &other) const
    {
        return CRect(left > other.left ? left : other.left, top > other.top ? top : other.top,
                     right < other.right ? right : other.right, bottom < other.bottom ? bottom : other.bottom);
    }
    // The result is the bounding box of both, so it may cover area in neither; an empty side is
    // ignored rather than stretching the box.
    constexpr CRect unionWith(const CRect &other) const
    {
        if (isEmpty()) return other;
        if (other.isEmpty()) return *this;
        return CRect(left < other.left ? left : other.left, top < other.top ? top : other.top,
                     right > other.right ? right : other.right, bottom > other.bottom ? bottom : other.bottom);
    }
    constexpr bool operator==(const CRect &other) const
    {
        return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
    }
};
