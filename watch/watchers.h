// The programs as the view of their search knows them, one row each, made by each
// program's folder (programs/watcher.h) and read through the registry.
#pragma once
#include "programs/registry.h"
#include "programs/watcher.h"
#include "watch/recording.h"

#include <span>
#include <string_view>

std::span<const Watcher> all_watchers();
const Watcher* find_watcher(std::string_view name);

// The whole search of `program`, recorded.
Recording record_search(const Program& program);
