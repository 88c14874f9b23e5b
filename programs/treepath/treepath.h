// treepath drawn: the tree with its numbers, then the path over it, from the tables
// and chains of engine.h.
#pragma once
#include "kit/kit.h"
#include "programs/page_words.h"
#include "programs/treepath/engine.h"
#include "programs/watcher.h"

namespace treepath {

// For a view of the search: the first page's tree with its numbers, and where each
// vertex stands.
void draw_tree(LabelFont font);
int tree_x(int v);
int tree_y(int v);

int run();
// Each page of a run in words, from 0; none past the last page.
PageWords page_words(int page);
// The view of its search.
Watcher watcher();

}  // namespace treepath
