// The programs' names in the registry's order, read from its one list, registry.def.
// The front end runs the programs as executables, so it links none of their code, nor
// SDL, whose start-up would cost every command that needs no window.
#pragma once
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

std::span<const char* const> program_names_in_order();
bool is_program(std::string_view name);
// The pages one run of the program shows (its advance waits); 0 for no program.
int program_pages(std::string_view name);
std::string joined_program_names(const char* separator);
// Whether the program (any of them, for "all") draws labels, and so reads times.ttf.
bool draws_labels(std::string_view name);
// Whether the program runs a search and draws what it finds: the counts count without
// one, so the view of a search has nothing to watch and the bench's drawing rows leave
// them to a row of their own.
bool runs_a_search(std::string_view name);
// "one" to "twelve", then figures: a count as prose says it.
std::string number_word(std::size_t n);
