// The press of a button that goes down under the pointer, follows the pointer
// while the left button is held and acts when it is released: the shape,
// glow and toolbar buttons run this one machine, each around it only what is
// its own (menus, drop-down parts, what a check button does).
#pragma once

// The face a held press shows; each button maps it onto its own state.
enum TPressLook { plUp, plDown, plExclusive };

// How a tracked press ended.
enum TPressEnd {
    peNone,       // no press was tracked
    peToggle,     // in a group, released on the button: Down toggles
    peExclusive,  // in a group, released off a down button: it shows exclusive again
    peKeep,       // in a group, released off an up button: nothing changes
    peUngrouped   // no group: the button goes up (released on it or not)
};

class TButtonPress {
public:
    // Whether (X, Y) lies on a button of Width x Height: the half-open client
    // rectangle. The last row and column count; the row below does not, as it
    // is the first row of whatever lies there (the next button of a column).
    static bool Inside(int X, int Y, int Width, int Height) {
        return X >= 0 && X < Width && Y >= 0 && Y < Height;
    }

    bool Tracking() const { return FTracking; }

    // The left button went down on the button: tracking starts. Returns
    // whether the face goes down (an up button, or any check button).
    bool Press(bool Down, bool Check) {
        FTracking = true;
        FInside = true;
        return !Down || Check;
    }

    // The face while the press is held with the pointer at (X, Y): down on
    // the button, up off it; a down button shows exclusive either way, a
    // down check button stays down.
    TPressLook Follow(int X, int Y, int Width, int Height, bool Down, bool Check) {
        FInside = Inside(X, Y, Width, Height);
        if (Check && Down) return plDown;
        if (Down) return plExclusive;
        return FInside ? plDown : plUp;
    }

    // Follow, mapped onto a button's own state enumeration (its absUp,
    // absDown and absExclusive); true when State changed, so the button
    // redraws.
    template <class TState>
    bool FollowState(TState& State, int X, int Y, int Width, int Height, bool Down, bool Check) {
        TPressLook look = Follow(X, Y, Width, Height, Down, Check);
        TState s = look == plDown ? TState::absDown : look == plExclusive ? TState::absExclusive : TState::absUp;
        if (s == State) return false;
        State = s;
        return true;
    }

    // The left button came up at (X, Y): tracking ends. ReleasedInside tells
    // afterwards whether it came up on the button.
    TPressEnd Release(int X, int Y, int Width, int Height, bool Grouped, bool Down) {
        if (!FTracking) return peNone;
        FTracking = false;
        FInside = Inside(X, Y, Width, Height);
        if (!Grouped) return peUngrouped;
        if (FInside) return peToggle;
        return Down ? peExclusive : peKeep;
    }
    bool ReleasedInside() const { return FInside; }

    // The press ends without a release (the press went to a menu instead).
    void Cancel() { FTracking = false; }

private:
    bool FTracking = false;
    bool FInside = false;
};
