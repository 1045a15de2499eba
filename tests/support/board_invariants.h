#pragma once
// What must hold of every Board between two calls of the play code: the path,
// the cells' onPath and step, the cursor and pathActive agree with each other.
#include <gtest/gtest.h>

struct Board;

// Success, or a failure that says which rule broke and where (node, cell).
// While editing the cursor stands beside the end of the path and off it; in
// any other play state it may also stand on the last node, as after a commit.
::testing::AssertionResult boardInvariantsHold(const Board* board);

// Every node's marker joins the side it was entered by with the side the path
// leaves by; the last node's marker leaves towards the cursor while editing.
::testing::AssertionResult pathMarkersAgree(const Board* board);
