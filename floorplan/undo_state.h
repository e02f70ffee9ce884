// The view's side of the one level of undo; the copies themselves are the
// document's m_arrUndo.
#pragma once

// What the undo copy was taken for. Undoing a delete re-creates the objects
// (under a new id when another object took the old one meanwhile); undoing a
// move or an edit puts the copies back onto the objects holding their ids.
enum class UndoReason { Change, Delete };

struct UndoState {
    UndoReason reason = UndoReason::Change;
    // The next drag move takes an undo copy first; set again by every release.
    bool m_bUndoPending = true;
};
