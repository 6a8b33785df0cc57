/*
 * Defines Record without members, unlike the one in mid with an int.
 */
#pragma once
struct Record {};
