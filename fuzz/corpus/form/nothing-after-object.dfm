object
