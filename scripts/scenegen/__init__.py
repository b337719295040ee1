"""Writes the shipped scenes; scripts/make-scenes is the command that runs it."""
