/*
 * Defines an empty Base, at the end of any include chain.
 */
#pragma once
struct Base {};
