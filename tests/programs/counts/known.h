// The sequences known from elsewhere, for the counts' tests: connected labelled graphs
// on N = 1, 2, … vertices, corner-to-corner routes in the n × n grid for n = 1, 2, …,
// paths between two vertices of the complete graph on n = 2, 3, … vertices.
#pragma once
#include <string>
#include <vector>

inline const std::vector<std::string> connected_graphs_known = {
    "1", "1", "4", "38", "728", "26704", "1866256", "251548592", "66296291072",
    "34496488594816", "35641657548953344"};

inline const std::vector<std::string> grid_routes_known = {
    "1", "2", "12", "184", "8512", "1262816", "575780564", "789360053252", "3266598486981642",
    "41044208702632496804", "1568758030464750013214100", "182413291514248049241470885236",
    "64528039343270018963357185158482118", "69450664761521361664274701548907358996488",
    "227449714676812739631826459327989863387613323440",
    "2266745568862672746374567396713098934866324885408319028"};
// The 18 x 18 grid's, for the bench.
inline const std::string grid_routes_at_18 =
    "6344814611237963971310297540795524400449443986866480693646369387855336";

inline const std::vector<std::string> complete_paths_known = {
    "1", "2", "5", "16", "65", "326", "1957", "13700", "109601", "986410", "9864101"};
