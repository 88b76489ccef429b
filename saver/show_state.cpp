/*
 * Holds the one ShowState and the SlideHistory the controller shares.
 */
#include "saver/show_state.h"

ShowState Show;
SlideHistory ShowHistory;
