/*
 * Defines an empty Base and includes nothing, so it stands alone.
 */
#pragma once
struct Base {};
