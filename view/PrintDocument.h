// File Print: the current editing window's document on the default printer, one line of the
// document per printed line.
#pragma once

void PrintDocument();
