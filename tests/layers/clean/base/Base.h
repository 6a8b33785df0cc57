/*
 * Defines an empty Base that depends on no other header.
 */
#pragma once
struct Base {};
